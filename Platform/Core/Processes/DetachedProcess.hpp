#pragma once

#include "Platform/Core/Processes/ChildProcess.hpp"
#include "Platform/Core/Result.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starts a program that may outlive the caller, the way a shell starts a desktop program: in a
// session of its own (a terminal's hang-up or Ctrl+C does not reach it), standard input on
// /dev/null, the caller's standard output and error (never a pipe, which would break once the
// caller is gone), no other descriptor of the caller's and default signal handling. Waits up to
// `wait` for it to end and answers how it ended; nullopt when it still runs, and then it is left
// running and reaped in the background once it ends. Errors: "launchFailed".
struct DetachedOptions {
    // Standard output and error on /dev/null instead of the caller's.
    bool discardsOutput = false;
    // Empty: the caller's.
    std::filesystem::path workingDirectory;
};
Result<std::optional<ProcessExit>> startDetached(const std::filesystem::path& program,
                                                 const std::vector<std::string>& arguments,
                                                 std::chrono::milliseconds wait, const DetachedOptions& options = {});

} // namespace platform
