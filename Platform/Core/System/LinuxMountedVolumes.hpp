#pragma once

#include "Platform/Core/System/MountedVolumes.hpp"

#include <filesystem>
#include <vector>

namespace platform {

// A volume named N is a mount point N directly below one of the mount folders (the desktop
// mounts removable and image volumes in /run/media/<user>/N or /media/<user>/N).
class LinuxMountedVolumes final : public MountedVolumes {
public:
    explicit LinuxMountedVolumes(std::vector<std::filesystem::path> mountFolders);
    // /run/media/<user>, /media/<user> and /media.
    static LinuxMountedVolumes forCurrentUser();

    std::optional<VolumeSpace> mountedVolume(std::string_view name) const override;

private:
    std::vector<std::filesystem::path> m_mountFolders;
};

} // namespace platform
