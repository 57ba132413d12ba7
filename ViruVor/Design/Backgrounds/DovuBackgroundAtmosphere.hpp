#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dovu {

// The layout of the atmospheric backdrop's glows; automatic picks one per app.
enum class DovuBackgroundAtmosphere : std::uint8_t {
    automatic,
    sidebarBloom,
    auroraCanopy,
    horizonDrift,
    cornerSanctuary,
    stageSpotlight,
};

inline constexpr std::array<DovuBackgroundAtmosphere, 6> allBackgroundAtmospheres{
    DovuBackgroundAtmosphere::automatic,       DovuBackgroundAtmosphere::sidebarBloom,
    DovuBackgroundAtmosphere::auroraCanopy,    DovuBackgroundAtmosphere::horizonDrift,
    DovuBackgroundAtmosphere::cornerSanctuary, DovuBackgroundAtmosphere::stageSpotlight,
};

// Every case but automatic, in declaration order.
inline constexpr std::array<DovuBackgroundAtmosphere, 5> concreteBackgroundAtmospheres{
    DovuBackgroundAtmosphere::sidebarBloom,   DovuBackgroundAtmosphere::auroraCanopy,
    DovuBackgroundAtmosphere::horizonDrift,   DovuBackgroundAtmosphere::cornerSanctuary,
    DovuBackgroundAtmosphere::stageSpotlight,
};

std::string_view rawValue(DovuBackgroundAtmosphere atmosphere);
std::optional<DovuBackgroundAtmosphere> backgroundAtmosphereFromRawValue(std::string_view name);

void to_json(nlohmann::json& json, DovuBackgroundAtmosphere atmosphere);
void from_json(const nlohmann::json& json, DovuBackgroundAtmosphere& atmosphere);

} // namespace dovu
