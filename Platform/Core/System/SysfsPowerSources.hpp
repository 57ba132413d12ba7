#pragma once

#include "Platform/Core/System/PowerSources.hpp"

#include <filesystem>

namespace platform {

// Reads the supplies under /sys/class/power_supply: system batteries become internal batteries,
// "UPS" supplies uninterruptible ones; peripheral batteries (scope "Device") are other sources.
// Adapters ("Mains", "USB") are not sources of their own but tell whether the machine runs on
// AC power. The root can be moved for tests.
class SysfsPowerSources final : public PowerSources {
public:
    explicit SysfsPowerSources(std::filesystem::path sysRoot = "/sys");

    std::optional<std::vector<PowerSourceDescription>> read() const override;

private:
    std::filesystem::path m_sysRoot;
};

} // namespace platform
