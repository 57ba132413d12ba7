#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <string>
#include <vector>

namespace dovu {

// One recognised line of text.
struct DovuOCRLine {
    std::string text;
    // Normalised to the image (0 to 1 on both axes) with the origin at the lower left, as the
    // callers of the recognition expect.
    platform::Rect boundingBox;
    float confidence = 0; // 0 to 1

    bool operator==(const DovuOCRLine&) const = default;
};

struct DovuOCRResult {
    std::vector<DovuOCRLine> lines;

    // Every line's text joined with a line feed, none after the last.
    std::string fullText() const;

    bool operator==(const DovuOCRResult&) const = default;
};

} // namespace dovu
