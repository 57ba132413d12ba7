#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

namespace platform::ui {

// A cubic Bézier easing from (0, 0) to (1, 1) through two control points, as animations of
// window frames are given.
struct TimingCurve {
    Point control1{0, 0};
    Point control2{1, 1};

    static TimingCurve linear() { return {}; }
    static TimingCurve easeInOut() { return {{0.42, 0}, {0.58, 1}}; }

    // The eased progress for elapsed fraction `t`; t is clamped to [0, 1].
    double progress(double t) const;
};

// The rectangle `progress` of the way from `from` to `to` (progress may overshoot 1).
Rect interpolate(const Rect& from, const Rect& to, double progress);

} // namespace platform::ui
