#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What the system tells about one running process: the BSD process information the owning
// application of a sound stream is climbed through.
struct ProcessRecord {
    int pid = 0;
    int parentPid = 0;
    // The short command name the kernel keeps (at most 15 characters).
    std::string name;
    // Empty when the system does not show it (another user's process).
    std::filesystem::path executable;

    bool operator==(const ProcessRecord&) const = default;
};

class ProcessTable {
public:
    virtual ~ProcessTable() = default;

    // None when the process has ended or cannot be read.
    virtual std::optional<ProcessRecord> process(int pid) const = 0;
    virtual int currentProcessId() const = 0;
};

} // namespace platform
