#pragma once

#include <cstdint>
#include <string>

namespace dovu {

// What a finished child left: how it ended and the output captured from it.
struct DovuProcessResult {
    enum class Termination { exit, uncaughtSignal };

    // The exit status, or the signal number when `termination` is uncaughtSignal.
    std::int32_t exitCode = 0;
    Termination termination = Termination::exit;
    // Bytes of standard output: all of them, or the last 32768.
    std::string standardOutput;
    // The last 32768 bytes of standard error at most.
    std::string standardError;

    bool wasSignalled() const { return termination == Termination::uncaughtSignal; }
    // The bytes as text, each invalid UTF-8 sequence replaced by U+FFFD.
    std::string stdoutString() const;
    std::string stderrString() const;
};

} // namespace dovu
