#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Geometry/Alignment.hpp"

#include <limits>
#include <optional>

namespace platform::ui {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// The size a parent offers a child. A missing dimension asks for the child's ideal size;
// zero asks for its smallest and infinity for its largest.
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;
    bool operator==(const Proposal&) const = default;

    Proposal() = default;
    Proposal(std::optional<double> width, std::optional<double> height) : width(width), height(height) {}
    Proposal(Size size) : width(size.width), height(size.height) {}

    static Proposal unspecified() { return {}; }

    std::optional<double> along(Axis axis) const { return axis == Axis::horizontal ? width : height; }
    std::optional<double>& along(Axis axis) { return axis == Axis::horizontal ? width : height; }
    // Missing dimensions replaced, by default with the 10 points views fall back to.
    Size replacingUnspecified(Size fallback = {10, 10}) const {
        return {width.value_or(fallback.width), height.value_or(fallback.height)};
    }
};

inline double along(Size size, Axis axis) {
    return axis == Axis::horizontal ? size.width : size.height;
}
inline double& lengthAlong(Size& size, Axis axis) {
    return axis == Axis::horizontal ? size.width : size.height;
}
inline Axis crossAxis(Axis axis) {
    return axis == Axis::horizontal ? Axis::vertical : Axis::horizontal;
}

} // namespace platform::ui
