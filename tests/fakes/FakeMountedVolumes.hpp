#pragma once

#include "Platform/Core/System/MountedVolumes.hpp"

#include <map>
#include <string>

namespace testing_support {

// Only the volumes it was told about are mounted.
class FakeMountedVolumes final : public platform::MountedVolumes {
public:
    std::optional<platform::VolumeSpace> mountedVolume(std::string_view name) const override {
        const auto found = m_volumes.find(std::string(name));
        return found == m_volumes.end() ? std::nullopt : std::optional(found->second);
    }
    void mount(std::string name, platform::VolumeSpace space) { m_volumes[std::move(name)] = space; }

private:
    std::map<std::string, platform::VolumeSpace> m_volumes;
};

} // namespace testing_support
