#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A bitmap image in memory: 8-bit red, green, blue and alpha (not premultiplied), rows from
// the top, no padding between rows. Stands in for the platform's bitmap image handed to the
// image-analysis services.
struct Bitmap {
    struct Pixel {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 255;
        bool operator==(const Pixel&) const = default;
    };

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // width * height, row by row

    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = {255, 255, 255, 255})
        : width(width), height(height), pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

    bool isEmpty() const { return width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height); }
    Pixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

} // namespace platform
