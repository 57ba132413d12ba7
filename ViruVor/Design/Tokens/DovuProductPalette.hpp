#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "ViruVor/Design/Backgrounds/DovuBackgroundAtmosphere.hpp"
#include "ViruVor/Design/Tokens/DovuAtmospherePalette.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dovu {

// The named colour scheme an app or window draws on; its raw value (and JSON form) is the
// case name.
enum class DovuProductPalette : std::uint8_t {
    deepViolet,
    deepCrimson,
    deepAmber,
    deepEmerald,
    deepCobalt,
    deepIndigo,
    deepAbyss,
    deepCoral,
    deepCyan,
};

inline constexpr std::array<DovuProductPalette, 9> allProductPalettes{
    DovuProductPalette::deepViolet,  DovuProductPalette::deepCrimson, DovuProductPalette::deepAmber,
    DovuProductPalette::deepEmerald, DovuProductPalette::deepCobalt,  DovuProductPalette::deepIndigo,
    DovuProductPalette::deepAbyss,   DovuProductPalette::deepCoral,   DovuProductPalette::deepCyan,
};

// The three opaque stops of the ground gradient, top-left to bottom-right.
struct DovuGroundStops {
    platform::ui::Color topLeft;
    platform::ui::Color middle;
    platform::ui::Color bottomRight;
    bool operator==(const DovuGroundStops&) const = default;
};

struct DovuRGB {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const DovuRGB&) const = default;
};

std::string_view rawValue(DovuProductPalette palette);
std::optional<DovuProductPalette> productPaletteFromRawValue(std::string_view name);

DovuGroundStops groundStops(DovuProductPalette palette);
// The ground stops as channel/255 rounded to three decimals; a static array, no allocation.
const std::array<DovuRGB, 3>& rgbStops(DovuProductPalette palette);
platform::ui::Color accentColor(DovuProductPalette palette);
DovuAtmospherePalette atmospherePalette(DovuProductPalette palette);
DovuBackgroundAtmosphere defaultAtmosphere(DovuProductPalette palette);

void to_json(nlohmann::json& json, DovuProductPalette palette);
void from_json(const nlohmann::json& json, DovuProductPalette& palette);

} // namespace dovu
