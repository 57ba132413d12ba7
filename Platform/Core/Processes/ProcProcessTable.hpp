#pragma once

#include "Platform/Core/Processes/ProcessTable.hpp"

namespace platform {

// Processes as /proc shows them; tests pass a folder laid out the same way.
class ProcProcessTable final : public ProcessTable {
public:
    explicit ProcProcessTable(std::filesystem::path root = "/proc");

    std::optional<ProcessRecord> process(int pid) const override;
    int currentProcessId() const override;

private:
    std::filesystem::path m_root;
};

} // namespace platform
