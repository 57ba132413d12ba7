#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"

#include "ViruVor/Design/Tokens/DovuColor.hpp"
#include "ViruVor/Design/Tokens/DovuRawValueCoding.hpp"

#include <cmath>

namespace dovu {
namespace {

struct PaletteConstants {
    std::string_view name;
    std::uint32_t topLeft;
    std::uint32_t middle;
    std::uint32_t bottomRight;
    std::uint32_t accent;
    DovuBackgroundAtmosphere atmosphere;
    DovuAtmospherePalette backdrop;
};

using Atmosphere = DovuBackgroundAtmosphere;

// One row per case, in declaration order.
constexpr std::array<PaletteConstants, 9> palettes{{
    {"deepViolet",
     0x462A7D,
     0x311F59,
     0x1D133B,
     0xA98BFF,
     Atmosphere::sidebarBloom,
     {0x0B061C, 0x160D33, 0x6E1FA0, 0x531D94, 0x933CC4}},
    {"deepCrimson",
     0x7A2248,
     0x4A1634,
     0x240D1D,
     0xFF6B9D,
     Atmosphere::sidebarBloom,
     {0x14050D, 0x240A19, 0x961A52, 0x7A164B, 0xC4336E}},
    {"deepAmber",
     0x783C1E,
     0x4A2515,
     0x24130C,
     0xFFA95C,
     Atmosphere::horizonDrift,
     {0x140A06, 0x24120B, 0x994216, 0x7D3212, 0xC76428}},
    {"deepEmerald",
     0x156256,
     0x103F3D,
     0x0B2124,
     0x47E6C1,
     Atmosphere::auroraCanopy,
     {0x041213, 0x072021, 0x11856F, 0x0D6F6A, 0x1FA68B}},
    {"deepCobalt",
     0x1D4E89,
     0x16335E,
     0x0D1C38,
     0x5CC4FF,
     Atmosphere::cornerSanctuary,
     {0x040C1C, 0x0A1836, 0x1A5FC9, 0x154FA8, 0x3686E8}},
    {"deepIndigo",
     0x24347A,
     0x182356,
     0x0D1433,
     0x7CA4FF,
     Atmosphere::stageSpotlight,
     {0x06081E, 0x0E133B, 0x3442C2, 0x2C34A6, 0x596AE3}},
    {"deepAbyss",
     0x1F4A5C,
     0x153445,
     0x0C1F2B,
     0x66D9EF,
     Atmosphere::horizonDrift,
     {0x040E15, 0x091D2B, 0x166A87, 0x125475, 0x2E8FAD}},
    {"deepCoral",
     0x6E1F63,
     0x471645,
     0x240B26,
     0xF472D0,
     Atmosphere::stageSpotlight,
     {0x130614, 0x220B26, 0x941E7A, 0x7D1B6E, 0xC742A4}},
    {"deepCyan",
     0x0D5668,
     0x0B3A4A,
     0x07202B,
     0x38E8FF,
     Atmosphere::auroraCanopy,
     {0x030F17, 0x071F2E, 0x0D7D99, 0x0B6882, 0x26A8C4}},
}};

const PaletteConstants& constantsOf(DovuProductPalette palette) {
    return palettes[static_cast<std::size_t>(palette)];
}

double roundedChannel(std::uint32_t hex, int shift) {
    return std::round(((hex >> shift) & 0xFFu) / 255.0 * 1000.0) / 1000.0;
}

DovuRGB roundedRGB(std::uint32_t hex) {
    return {roundedChannel(hex, 16), roundedChannel(hex, 8), roundedChannel(hex, 0)};
}

std::array<std::array<DovuRGB, 3>, 9> makeRGBStops() {
    std::array<std::array<DovuRGB, 3>, 9> stops{};
    for (std::size_t index = 0; index < palettes.size(); ++index) {
        const auto& row = palettes[index];
        stops[index] = {roundedRGB(row.topLeft), roundedRGB(row.middle), roundedRGB(row.bottomRight)};
    }
    return stops;
}

} // namespace

std::string_view rawValue(DovuProductPalette palette) {
    return constantsOf(palette).name;
}

std::optional<DovuProductPalette> productPaletteFromRawValue(std::string_view name) {
    return caseNamed(allProductPalettes, name);
}

DovuGroundStops groundStops(DovuProductPalette palette) {
    const auto& row = constantsOf(palette);
    return {dovuColor(row.topLeft), dovuColor(row.middle), dovuColor(row.bottomRight)};
}

const std::array<DovuRGB, 3>& rgbStops(DovuProductPalette palette) {
    static const auto stops = makeRGBStops();
    return stops[static_cast<std::size_t>(palette)];
}

platform::ui::Color accentColor(DovuProductPalette palette) {
    return dovuColor(constantsOf(palette).accent);
}

DovuAtmospherePalette atmospherePalette(DovuProductPalette palette) {
    return constantsOf(palette).backdrop;
}

DovuBackgroundAtmosphere defaultAtmosphere(DovuProductPalette palette) {
    return constantsOf(palette).atmosphere;
}

void to_json(nlohmann::json& json, DovuProductPalette palette) {
    json = rawValue(palette);
}

void from_json(const nlohmann::json& json, DovuProductPalette& palette) {
    palette = decodeCase(json, allProductPalettes, "product palette");
}

} // namespace dovu
