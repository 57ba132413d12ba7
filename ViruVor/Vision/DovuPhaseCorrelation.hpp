#pragma once

#include "ViruVor/Vision/DovuGrayPlane.hpp"

namespace dovu {

// How far the content of one image lies from where it is in another, by phase correlation.
struct DovuPhaseCorrelation {
    struct Shift {
        double dx = 0; // pixels, to the right
        double dy = 0; // pixels, downwards (rows)
    };

    // The shift that carries `reference`'s content to where it shows in `moved`, to a fraction
    // of a pixel. Images of different sizes are compared on the larger size, padded with
    // their mean; large images are shrunk first and the shift scaled back.
    static Shift shift(const DovuGrayPlane& reference, const DovuGrayPlane& moved);
};

} // namespace dovu
