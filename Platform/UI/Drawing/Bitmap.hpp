#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Drawing/Color.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::ui {

// Pixels as 32-bit premultiplied ARGB words (0xAARRGGBB), rows top to bottom, shared between
// copies. `scale` is pixels per point, so a 2x bitmap of 20 x 20 points has 40 x 40 pixels.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, double scale = 1);
    Bitmap(int width, int height, std::vector<std::uint32_t> pixels, double scale = 1);

    int width() const { return m_width; }
    int height() const { return m_height; }
    double scale() const { return m_scale; }
    Size size() const { return {m_width / m_scale, m_height / m_scale}; }
    bool isNull() const { return m_width <= 0 || m_height <= 0; }

    const std::uint32_t* data() const { return m_pixels ? m_pixels->data() : nullptr; }
    // Copies the pixels first when another Bitmap shares them.
    std::uint32_t* mutableData();

    std::uint32_t pixel(int x, int y) const { return (*m_pixels)[static_cast<std::size_t>(y) * m_width + x]; }
    // The pixel as a straight-alpha colour.
    Color colorAt(int x, int y) const;
    // Identity of the pixel storage, for backend caches.
    const void* storageKey() const { return m_pixels.get(); }

private:
    int m_width = 0;
    int m_height = 0;
    double m_scale = 1;
    std::shared_ptr<std::vector<std::uint32_t>> m_pixels;
};

} // namespace platform::ui
