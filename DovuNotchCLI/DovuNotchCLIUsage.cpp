#include "DovuNotchCLI/DovuNotchCLICommands.hpp"

namespace notch {

// Descriptions start in column 29: two spaces and the command padded to 26 characters.
const std::string_view DovuNotchCLICommands::usage =
    "DovuNotch CLI \u2014 Headless Dynamic Island, Shelf & AI Agent Monitor\n"
    "\n"
    "USAGE:\n"
    "  orvonotch <command> [options] [--json]\n"
    "\n"
    "COMMANDS:\n"
    "  --version                 Show bundled DovuNotch version & build\n"
    "  status                    Show DovuNotch configuration, shelf count & live AI/build activity\n"
    "  agents [--min-cpu N]      List active local AI agents, LLMs, and compiler builds\n"
    "  shelf list [--store PATH] List files staged on the DovuNotch drop shelf\n"
    "  shelf add <path...>       Stage local file(s) onto the drop shelf\n"
    "  shelf clear               Clear the drop shelf\n"
    "  send <action>             Dispatch background URL command (toggle|expand|collapse|suite|media|shelf|mirror)\n"
    "  doctor                    Run preflight diagnostics (displays, shelf hygiene, meeting & agent monitors)\n";

int DovuNotchCLICommands::version(const DovuNotchCLIContext& context) {
    const auto version = context.environment.resolveBundleVersion();
    const auto summary = "orvonotch v" + version.shortVersion + " (" + version.build + ")";
    if (context.json) {
        context.printJson({{"app", "DovuNotch"},
                           {"build", version.build},
                           {"ok", true},
                           {"summary", summary},
                           {"version", version.shortVersion}});
    } else {
        context.printLine(summary);
    }
    return DovuNotchCLIContext::success;
}

} // namespace notch
