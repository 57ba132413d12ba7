#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct VolumeSpace {
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0;

    bool operator==(const VolumeSpace&) const = default;
};

// Mounted volumes by name, standing in for the platform's "/Volumes/<name>".
class MountedVolumes {
public:
    virtual ~MountedVolumes() = default;
    // Absent when no volume of that name is mounted or its space cannot be read. Callable from
    // any thread.
    virtual std::optional<VolumeSpace> mountedVolume(std::string_view name) const = 0;
};

} // namespace platform
