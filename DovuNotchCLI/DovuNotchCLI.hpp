#pragma once

#include "DovuNotchCLI/DovuNotchCLIEnvironment.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace notch {

// orvonotch-cli: one command per run, printed as text or as one line of JSON.
struct DovuNotchCLI {
    // The program: real backends, the process's arguments and streams; returns the exit status.
    static int main(int argc, char** argv);
    // One run over `arguments` (without argument zero).
    static int run(const std::vector<std::string>& arguments, const DovuNotchCLIEnvironment& environment,
                   std::ostream& out, std::ostream& err);
    // The version of the bundle two folders above `executable`, else the one built in.
    static DovuNotchCLIVersion resolveBundleVersion(const std::filesystem::path& executable);
};

} // namespace notch
