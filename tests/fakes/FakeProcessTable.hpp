#pragma once

#include "Platform/Core/Processes/ProcessTable.hpp"

#include <map>

namespace fakes {

// A process tree a test describes.
class FakeProcessTable final : public platform::ProcessTable {
public:
    explicit FakeProcessTable(int currentPid = 999) : m_currentPid(currentPid) {}

    void add(int pid, int parentPid, std::string name, std::filesystem::path executable = {}) {
        m_processes[pid] = platform::ProcessRecord{pid, parentPid, std::move(name), std::move(executable)};
    }

    std::optional<platform::ProcessRecord> process(int pid) const override {
        ++m_lookups;
        const auto found = m_processes.find(pid);
        if (found == m_processes.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    int currentProcessId() const override { return m_currentPid; }
    // How many times a process was looked up.
    int lookups() const { return m_lookups; }

private:
    int m_currentPid;
    std::map<int, platform::ProcessRecord> m_processes;
    mutable int m_lookups = 0;
};

} // namespace fakes
