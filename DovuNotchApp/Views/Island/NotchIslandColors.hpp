#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"

namespace notch::NotchIslandColors {

// The island always wears the deep abyss palette.
inline const platform::ui::Color accent = dovu::accentColor(dovu::DovuProductPalette::deepAbyss);
inline const platform::ui::Color ground = dovu::groundStops(dovu::DovuProductPalette::deepAbyss).bottomRight;

} // namespace notch::NotchIslandColors
