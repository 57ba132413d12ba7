#include "Platform/UI/Drawing/Bitmap.hpp"

#include <algorithm>

namespace platform::ui {

Bitmap::Bitmap(int width, int height, double scale)
    : Bitmap(width, height,
             std::vector<std::uint32_t>(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height), 0), scale) {
}

Bitmap::Bitmap(int width, int height, std::vector<std::uint32_t> pixels, double scale)
    : m_width(width), m_height(height), m_scale(scale),
      m_pixels(std::make_shared<std::vector<std::uint32_t>>(std::move(pixels))) {}

std::uint32_t* Bitmap::mutableData() {
    if (!m_pixels) {
        return nullptr;
    }
    if (m_pixels.use_count() > 1) {
        m_pixels = std::make_shared<std::vector<std::uint32_t>>(*m_pixels);
    }
    return m_pixels->data();
}

Color Bitmap::colorAt(int x, int y) const {
    const std::uint32_t value = pixel(x, y);
    const double alpha = ((value >> 24) & 0xFF) / 255.0;
    if (alpha == 0) {
        return Color::clear;
    }
    const auto channel = [&](int shift) { return ((value >> shift) & 0xFF) / 255.0 / alpha; };
    return {channel(16), channel(8), channel(0), alpha};
}

} // namespace platform::ui
