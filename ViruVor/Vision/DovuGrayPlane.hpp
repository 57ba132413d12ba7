#pragma once

#include "Platform/Core/Imaging/Bitmap.hpp"

#include <cstddef>
#include <vector>

namespace dovu {

// An image as brightness values from 0 (black) to 1 (white), rows from the top: what the
// feature print and the image registration work on.
struct DovuGrayPlane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    // Transparent pixels count as lying on white.
    static DovuGrayPlane fromBitmap(const platform::Bitmap& bitmap);

    float at(int x, int y) const { return values[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    // Every target pixel is the mean of the source area it covers (box filter), so thin lines
    // and small shifts still show after shrinking.
    DovuGrayPlane resampled(int newWidth, int newHeight) const;
};

} // namespace dovu
