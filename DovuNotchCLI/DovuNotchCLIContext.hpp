#pragma once

#include "DovuNotchCLI/DovuNotchCLIEnvironment.hpp"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace notch {

// One run's command arguments (every "--json" removed), its output mode and its streams.
struct DovuNotchCLIContext {
    std::vector<std::string> args;
    bool json = false;
    const DovuNotchCLIEnvironment& environment;
    std::ostream& out;
    std::ostream& err;

    // What warn() said in this run; every JSON result carries it as "warnings".
    mutable std::vector<std::string> warnings;

    static constexpr int success = 0;
    static constexpr int failure = 1;

    // The argument after the first `option`, when there is one.
    std::optional<std::string> valueAfter(std::string_view option) const;
    bool has(std::string_view option) const;

    // Text that is not UTF-8 is written with U+FFFD in its place, here and in every output. In
    // text lines a control character (a name may hold a terminal's escape sequence) is written
    // as an escape instead: "\x1B", "\u009B".
    void printLine(std::string_view line) const;
    // Compact, sorted keys, one line, in the platform writer's forms: "/" written as "\/" and whole
    // numbers without ".0". Text that is not UTF-8 is written with U+FFFD in its place. After a
    // warning the object also holds "warnings", the warnings' texts.
    void printJson(const nlohmann::json& object) const;
    // A note on standard error that leaves the command's result alone.
    void warn(std::string_view message) const;
    // A line of its own on standard error, such as what a helper program answered.
    void printError(std::string_view line) const;
    // Reports the failure in the run's output mode; returns the failure status.
    int fail(std::string_view message) const;
};

} // namespace notch
