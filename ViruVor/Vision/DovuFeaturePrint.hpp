#pragma once

#include "Platform/Core/Result.hpp"

#include <vector>

namespace dovu {

// A compact description of an image's look for similarity tests: near images give near
// prints. Made by DovuVisionServices::featurePrint.
struct DovuFeaturePrint {
    // Unit length (or all zero for an image of one flat colour).
    std::vector<float> values;

    // Euclidean distance between the two prints, 0 (same look) to 2; an error when the
    // prints were made differently (their lengths differ).
    platform::Result<float> distance(const DovuFeaturePrint& other) const;

    bool operator==(const DovuFeaturePrint&) const = default;
};

} // namespace dovu
