#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The bundle a program runs from: <Name>.app/Contents/{MacOS/<program>, Info.plist, Resources}.
// On Linux the build and the install lay the programs out the same way, so a program finds
// its version and resources next to its own executable.
class ProgramBundle {
public:
    explicit ProgramBundle(std::filesystem::path executable);

    // The bundle of the running program (from /proc/self/exe).
    static ProgramBundle current();

    const std::filesystem::path& executablePath() const { return m_executable; }
    // The executable's folder's parent: <Name>.app/Contents.
    std::filesystem::path contentsDirectory() const;
    std::filesystem::path infoPlistPath() const;
    // Contents/Resources when that folder exists.
    std::optional<std::filesystem::path> resourceDirectory() const;
    // Whether the bundle is the one a build lays out in its build folder, beside the build's
    // CMakeCache.txt, rather than an installed copy.
    bool isDevelopmentBuild() const;

private:
    std::filesystem::path m_executable;
};

} // namespace platform
