#pragma once

#include <algorithm>
#include <cmath>

namespace dovu {

// The clamps of the live records' initialisers; a value that is not a number takes `fallback`.
inline double clampedNumber(double value, double lowest, double highest, double fallback) {
    if (std::isnan(value)) {
        return fallback;
    }
    return std::clamp(value, lowest, highest);
}

inline double atLeastZero(double value) {
    return std::isnan(value) || value < 0 ? 0 : value;
}

} // namespace dovu
