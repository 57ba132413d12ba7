#pragma once

#include "Platform/UI/Drawing/Color.hpp"

#include <cstdint>

namespace dovu {

// A colour from 0xRRGGBB in sRGB; the top byte is ignored and the opacity is kept as given.
constexpr platform::ui::Color dovuColor(std::uint32_t hex, double opacity = 1) {
    return platform::ui::Color::hex(hex & 0xFFFFFFu, opacity);
}

} // namespace dovu
