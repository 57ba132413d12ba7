#pragma once

#include <string>
#include <vector>

namespace platform {

// One line of a process-status listing: a process and how busy it is now.
struct ProcessCpuSample {
    int pid = 0;
    // Share of one core over the sampling interval, in percent (100 = one full core).
    double cpuPercent = 0;
    // The executable's name or path, whole (not cut to the kernel's short command name).
    std::string command;

    bool operator==(const ProcessCpuSample&) const = default;
};

// Stands in for the platform's process-status tool with its pid, CPU and command columns.
class ProcessCpuSampler {
public:
    virtual ~ProcessCpuSampler() = default;
    // Every process the caller can see; empty when the table cannot be read. Blocks for the
    // sampling interval.
    virtual std::vector<ProcessCpuSample> sample() const = 0;
};

} // namespace platform
