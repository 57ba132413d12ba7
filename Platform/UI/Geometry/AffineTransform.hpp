#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <cmath>
#include <numbers>

namespace platform::ui {

struct Angle {
    double radians = 0;
    static constexpr Angle degrees(double value) { return {value * std::numbers::pi / 180}; }
    constexpr double inDegrees() const { return radians * 180 / std::numbers::pi; }
    bool operator==(const Angle&) const = default;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty), the usual 2D affine matrix.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const AffineTransform&) const = default;

    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static AffineTransform rotation(Angle angle) {
        const double cosine = std::cos(angle.radians);
        const double sine = std::sin(angle.radians);
        return {cosine, sine, -sine, cosine, 0, 0};
    }

    // Applies `first`, then this transform.
    AffineTransform after(const AffineTransform& first) const {
        return {a * first.a + c * first.b, b * first.a + d * first.b,        a * first.c + c * first.d,
                b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    Point map(Point point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    bool isIdentity() const { return *this == AffineTransform{}; }
};

} // namespace platform::ui
