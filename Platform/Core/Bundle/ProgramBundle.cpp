#include "Platform/Core/Bundle/ProgramBundle.hpp"

#include <system_error>

namespace platform {

ProgramBundle::ProgramBundle(std::filesystem::path executable) : m_executable(std::move(executable)) {}

ProgramBundle ProgramBundle::current() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return ProgramBundle(error ? std::filesystem::path{} : executable);
}

std::filesystem::path ProgramBundle::contentsDirectory() const {
    return m_executable.parent_path().parent_path();
}

std::filesystem::path ProgramBundle::infoPlistPath() const {
    return contentsDirectory() / "Info.plist";
}

std::optional<std::filesystem::path> ProgramBundle::resourceDirectory() const {
    if (m_executable.empty()) {
        return std::nullopt;
    }
    auto resources = contentsDirectory() / "Resources";
    std::error_code error;
    if (!std::filesystem::is_directory(resources, error)) {
        return std::nullopt;
    }
    return resources;
}

bool ProgramBundle::isDevelopmentBuild() const {
    if (m_executable.empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(contentsDirectory().parent_path().parent_path() / "CMakeCache.txt", error);
}

} // namespace platform
