#include "Platform/Core/System/LinuxMountedVolumes.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

bool isMountPoint(const std::filesystem::path& folder) {
    struct stat own {};
    struct stat parent {};
    if (::stat(folder.c_str(), &own) != 0 || !S_ISDIR(own.st_mode) ||
        ::stat(folder.parent_path().c_str(), &parent) != 0) {
        return false;
    }
    return own.st_dev != parent.st_dev;
}

} // namespace

LinuxMountedVolumes::LinuxMountedVolumes(std::vector<std::filesystem::path> mountFolders)
    : m_mountFolders(std::move(mountFolders)) {}

LinuxMountedVolumes LinuxMountedVolumes::forCurrentUser() {
    std::vector<std::filesystem::path> folders;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr) {
        folders.push_back(std::filesystem::path("/run/media") / entry->pw_name);
        folders.push_back(std::filesystem::path("/media") / entry->pw_name);
    }
    folders.emplace_back("/media");
    return LinuxMountedVolumes(std::move(folders));
}

std::optional<VolumeSpace> LinuxMountedVolumes::mountedVolume(std::string_view name) const {
    // A name is one path component, never a way out of the mount folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& folder : m_mountFolders) {
        const auto volume = folder / std::string(name);
        if (!isMountPoint(volume)) {
            continue;
        }
        struct statvfs space {};
        if (::statvfs(volume.c_str(), &space) != 0) {
            return std::nullopt;
        }
        return VolumeSpace{static_cast<std::int64_t>(space.f_blocks * space.f_frsize),
                           static_cast<std::int64_t>(space.f_bavail * space.f_frsize)};
    }
    return std::nullopt;
}

} // namespace platform
