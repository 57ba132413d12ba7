#pragma once

#include "ViruVor/Design/Tokens/DovuColor.hpp"

#include <cstdint>

namespace dovu {

// The five backdrop colours of a product palette as 0xRRGGBB, darkest to brightest except
// that the two blooms are the saturated middle tones.
struct DovuAtmospherePalette {
    std::uint32_t abyssHex = 0;
    std::uint32_t shadowHex = 0;
    std::uint32_t primaryBloomHex = 0;
    std::uint32_t secondaryBloomHex = 0;
    std::uint32_t ambientLiftHex = 0;

    bool operator==(const DovuAtmospherePalette&) const = default;

    constexpr platform::ui::Color abyss() const { return dovuColor(abyssHex); }
    constexpr platform::ui::Color shadow() const { return dovuColor(shadowHex); }
    constexpr platform::ui::Color primaryBloom() const { return dovuColor(primaryBloomHex); }
    constexpr platform::ui::Color secondaryBloom() const { return dovuColor(secondaryBloomHex); }
    constexpr platform::ui::Color ambientLift() const { return dovuColor(ambientLiftHex); }
};

} // namespace dovu
