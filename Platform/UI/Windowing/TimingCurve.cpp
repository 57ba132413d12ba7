#include "Platform/UI/Windowing/TimingCurve.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

double bezier(double p1, double p2, double s) {
    const double inverse = 1 - s;
    return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
}

double bezierSlope(double p1, double p2, double s) {
    const double inverse = 1 - s;
    return 3 * inverse * inverse * p1 + 6 * inverse * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

double TimingCurve::progress(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0 || t == 1) {
        return t;
    }
    // Find s with x(s) = t: Newton steps, then bisection where the slope is too flat.
    double s = t;
    for (int step = 0; step < 8; ++step) {
        const double error = bezier(control1.x, control2.x, s) - t;
        if (std::abs(error) < 1e-7) {
            return bezier(control1.y, control2.y, s);
        }
        const double slope = bezierSlope(control1.x, control2.x, s);
        if (std::abs(slope) < 1e-6) {
            break;
        }
        s -= error / slope;
    }
    double low = 0;
    double high = 1;
    s = t;
    for (int step = 0; step < 60; ++step) {
        const double x = bezier(control1.x, control2.x, s);
        if (std::abs(x - t) < 1e-7) {
            break;
        }
        (x < t ? low : high) = s;
        s = (low + high) / 2;
    }
    return bezier(control1.y, control2.y, s);
}

Rect interpolate(const Rect& from, const Rect& to, double progress) {
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return {mix(from.x, to.x), mix(from.y, to.y), mix(from.width, to.width), mix(from.height, to.height)};
}

} // namespace platform::ui
