#pragma once

#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuSuiteCommandEnvelope.hpp"
#include "ViruVor/System/DovuSuiteCommandResult.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// A sibling tool to run and its arguments (without the program name).
struct DovuSuiteCLIInvocation {
    DovuSuiteApp targetApp;
    std::vector<std::string> arguments;

    bool operator==(const DovuSuiteCLIInvocation&) const = default;
};

// Runs headless commands through the sibling app's own command-line tool instead of waking
// the app, and condenses the tool's output into one line.
struct DovuSuiteCLIBridge {
    // Standard output beyond this ends the tool: a sibling tool answers in a few lines of JSON.
    static constexpr std::size_t outputLimit = 4 * 1024 * 1024;
    // Tools running at once from this process; further runs wait for a slot within their
    // time-out.
    static constexpr std::ptrdiff_t concurrentRunLimit = 4;
    // A terminated tool that has not exited after this is killed.
    static constexpr std::chrono::milliseconds terminationGrace{2000};

    // The tool's app and arguments for the envelope's kind; none when the kind has no
    // command-line form or the input the form needs is missing. A value that starts with "-"
    // is never passed where the tool would read it as an option: positional values then follow
    // a "--", and option values are joined to their option with "=".
    static std::optional<DovuSuiteCLIInvocation> invocation(const DovuSuiteCommandEnvelope& envelope);

    // The following block the calling thread for the life of the tool (at most the time-out,
    // raised to one second, plus the termination grace): never call them on the main thread.

    // None when the kind has no form or its app's tool is not found.
    static std::optional<DovuSuiteCommandResult> runCLI(const DovuSuiteCommandEnvelope& envelope,
                                                        const platform::Workspace& workspace,
                                                        const std::vector<std::string>& extraSearchDirectories,
                                                        std::chrono::milliseconds timeout);
    // Runs the app's tool with the given arguments; a missing tool gives exit code 127.
    static DovuSuiteCommandResult runRawCLI(DovuSuiteApp app, const std::vector<std::string>& arguments,
                                            const platform::Workspace& workspace,
                                            const std::vector<std::string>& extraSearchDirectories,
                                            std::chrono::milliseconds timeout);

    // The user's line: the tool's JSON "summary", "message" or "error", an item count for a
    // JSON array, the first non-blank line, or a completed/exited text.
    static std::string extractSummary(std::string_view standardOutput, std::string_view standardError,
                                      std::string_view binaryName, std::int32_t exitCode);

    // "com.ruvazevu.suite.datachanged.<lower-case app>".
    static std::string dataChangedNotificationName(DovuSuiteApp app);
    static void postDataChanged(DovuSuiteApp app, platform::DistributedNotificationCenter& center);
};

} // namespace dovu
