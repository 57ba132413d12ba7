#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"

namespace notch::NotchTabColors {

// The tabs always wear the deep abyss palette.
inline const platform::ui::Color accent = dovu::accentColor(dovu::DovuProductPalette::deepAbyss);
inline const platform::ui::Color artworkTop = dovu::groundStops(dovu::DovuProductPalette::deepAbyss).topLeft;
inline const platform::ui::Color artworkBottom = dovu::groundStops(dovu::DovuProductPalette::deepAbyss).bottomRight;

} // namespace notch::NotchTabColors
