#pragma once

#include <algorithm>
#include <cmath>

namespace dovu {

// Figures read from other apps' records: anything not finite counts as 0, fractions stay in 0...1.
inline double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}
inline double clampedFraction(double value) {
    return std::clamp(finiteOrZero(value), 0.0, 1.0);
}

} // namespace dovu
