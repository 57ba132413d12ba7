#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace notch {

// The program's entry: one instance per user (a later start hands its URLs over and ends),
// the scheme handler registered, the delegate built and the event loop run.
struct DovuNotchMain {
    static constexpr const char* instanceIdentifier = "com.ruvazevu.orvonotch";

    static int main(int argc, char** argv);

    // The orvonotch:// URLs among the arguments, in order; other arguments are left out.
    static std::vector<std::string> urlArguments(const std::vector<std::string>& arguments);
    // What a start hands to the running instance: its URLs, or one empty message that asks
    // the running app to show itself.
    static std::vector<std::string> handOverMessages(const std::vector<std::string>& urls);
    // Whether the start of `program` writes the orvonotch:// handler: an installed copy always
    // does; a development build only while the handler starts no installed copy, so trying a
    // build never takes the handler from the install.
    static bool registersSchemeHandler(const std::filesystem::path& program,
                                       const std::optional<std::filesystem::path>& registeredProgram);
};

} // namespace notch
