#pragma once

#include <cstdint>
#include <string>

namespace dovu {

// How a cross-app command was delivered.
struct DovuSuiteCommandTransport {
    enum class Kind { cli, liveDaemonSilentIPC, guiLaunch, unavailable };

    Kind kind = Kind::unavailable;
    // For cli: the file name of the tool that ran; empty otherwise.
    std::string binaryName;

    static DovuSuiteCommandTransport cli(std::string binaryName) { return {Kind::cli, std::move(binaryName)}; }
    static DovuSuiteCommandTransport liveDaemonSilentIPC() { return {Kind::liveDaemonSilentIPC, {}}; }
    static DovuSuiteCommandTransport guiLaunch() { return {Kind::guiLaunch, {}}; }
    static DovuSuiteCommandTransport unavailable() { return {Kind::unavailable, {}}; }

    bool operator==(const DovuSuiteCommandTransport&) const = default;
};

// The outcome of delivering a cross-app command, from the command-line bridge or the bus.
struct DovuSuiteCommandResult {
    // True exactly when the tool ran and exited with 0 (other transports set it themselves).
    bool succeeded = false;
    // The tool's exit status; 127 when no tool was found, -1 when running it failed.
    std::int32_t exitCode = 0;
    // The tool's standard output and error, trimmed; standardError may hold the failure text.
    std::string standardOutput;
    std::string standardError;
    DovuSuiteCommandTransport transport;
    // One line for the user.
    std::string summary;

    bool operator==(const DovuSuiteCommandResult&) const = default;
};

} // namespace dovu
