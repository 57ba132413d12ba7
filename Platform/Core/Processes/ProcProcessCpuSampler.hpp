#pragma once

#include "Platform/Core/Processes/ProcessCpuSampler.hpp"

#include <chrono>
#include <filesystem>

namespace platform {

// Reads /proc/<pid>/stat twice, `interval` apart, so the CPU figure is the recent use rather than
// the lifetime average /bin/ps gives; names longer than the kernel's 15 characters are taken
// whole from the command line or the executable link.
class ProcProcessCpuSampler final : public ProcessCpuSampler {
public:
    static constexpr std::chrono::milliseconds defaultInterval{200};

    explicit ProcProcessCpuSampler(std::chrono::milliseconds interval = defaultInterval,
                                   std::filesystem::path root = "/proc");

    std::vector<ProcessCpuSample> sample() const override;

private:
    std::chrono::milliseconds m_interval;
    std::filesystem::path m_root;
};

} // namespace platform
