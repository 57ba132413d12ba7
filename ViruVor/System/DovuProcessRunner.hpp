#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/System/DovuProcessCancellation.hpp"
#include "ViruVor/System/DovuProcessError.hpp"
#include "ViruVor/System/DovuProcessResult.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

struct DovuProcessRunOptions {
    // The caller's current folder when absent.
    std::optional<std::filesystem::path> workingDirectory;
    // Set on top of the caller's whole environment; absent inherits it unchanged.
    std::optional<std::map<std::string, std::string>> environment;
    // Keeps all of standard output instead of its last 32768 bytes.
    bool captureFullStdout = false;
    std::shared_ptr<DovuProcessCancellation> cancellation;
    // Output of both streams as it arrives, as whole UTF-8 text (a character split between two
    // reads is passed with the later one). Called on the running thread, never concurrently.
    std::function<void(std::string_view)> onOutput;
    // Ends the run with timedOut once it has passed; none by default (callers may instead
    // cancel the token from a watchdog).
    std::optional<std::chrono::milliseconds> timeout;
    // How long a terminated child has to exit before its group is killed.
    std::chrono::milliseconds terminationGrace{2000};
};

// Runs one child to completion. Blocks the calling thread: never call it on the main thread.
struct DovuProcessRunner {
    static constexpr std::size_t tailLimit = 32768;

    // A non-zero exit is a result, not an error. Errors: cancelled (the token was cancelled
    // before or during the run), timedOut, launchFailed.
    static platform::Result<DovuProcessResult, DovuProcessError> run(const std::filesystem::path& executable,
                                                                     const std::vector<std::string>& arguments,
                                                                     const DovuProcessRunOptions& options = {});
};

} // namespace dovu
