#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <cstdint>

namespace platform::ui {

enum class Axis { horizontal, vertical };

enum class Axes : std::uint8_t { horizontal = 1, vertical = 2, both = 3 };
inline bool contains(Axes axes, Axis axis) {
    return (static_cast<std::uint8_t>(axes) & (axis == Axis::horizontal ? 1 : 2)) != 0;
}

// Leading and trailing follow the layout direction: right-to-left mirrors them.
enum class LayoutDirection { leftToRight, rightToLeft };

enum class HAlign { leading, center, trailing };
enum class VAlign { top, center, bottom, firstTextBaseline };

struct Alignment {
    HAlign horizontal = HAlign::center;
    VAlign vertical = VAlign::center;
    bool operator==(const Alignment&) const = default;

    static const Alignment center, leading, trailing, top, bottom, topLeading, topTrailing, bottomLeading,
        bottomTrailing;
};
inline constexpr Alignment Alignment::center{HAlign::center, VAlign::center};
inline constexpr Alignment Alignment::leading{HAlign::leading, VAlign::center};
inline constexpr Alignment Alignment::trailing{HAlign::trailing, VAlign::center};
inline constexpr Alignment Alignment::top{HAlign::center, VAlign::top};
inline constexpr Alignment Alignment::bottom{HAlign::center, VAlign::bottom};
inline constexpr Alignment Alignment::topLeading{HAlign::leading, VAlign::top};
inline constexpr Alignment Alignment::topTrailing{HAlign::trailing, VAlign::top};
inline constexpr Alignment Alignment::bottomLeading{HAlign::leading, VAlign::bottom};
inline constexpr Alignment Alignment::bottomTrailing{HAlign::trailing, VAlign::bottom};

// 0 for leading/top, 0.5 for centre, 1 for trailing/bottom, in screen terms (left to right).
inline double horizontalFraction(HAlign alignment, LayoutDirection direction) {
    const double fraction = alignment == HAlign::leading ? 0 : alignment == HAlign::center ? 0.5 : 1;
    return direction == LayoutDirection::rightToLeft ? 1 - fraction : fraction;
}
inline double verticalFraction(VAlign alignment) {
    return alignment == VAlign::top ? 0 : alignment == VAlign::bottom ? 1 : 0.5;
}

// A point relative to a rectangle: (0, 0) is its top-left corner, (1, 1) its bottom-right.
struct UnitPoint {
    double x = 0.5;
    double y = 0.5;
    bool operator==(const UnitPoint&) const = default;

    Point in(const Rect& rect) const { return {rect.x + x * rect.width, rect.y + y * rect.height}; }

    static const UnitPoint center, top, bottom, leading, trailing, topLeading, topTrailing, bottomLeading,
        bottomTrailing;
};
inline constexpr UnitPoint UnitPoint::center{0.5, 0.5};
inline constexpr UnitPoint UnitPoint::top{0.5, 0};
inline constexpr UnitPoint UnitPoint::bottom{0.5, 1};
inline constexpr UnitPoint UnitPoint::leading{0, 0.5};
inline constexpr UnitPoint UnitPoint::trailing{1, 0.5};
inline constexpr UnitPoint UnitPoint::topLeading{0, 0};
inline constexpr UnitPoint UnitPoint::topTrailing{1, 0};
inline constexpr UnitPoint UnitPoint::bottomLeading{0, 1};
inline constexpr UnitPoint UnitPoint::bottomTrailing{1, 1};

enum class Edges : std::uint8_t {
    top = 1,
    leading = 2,
    bottom = 4,
    trailing = 8,
    horizontal = leading | trailing,
    vertical = top | bottom,
    all = 15,
};
inline bool contains(Edges edges, Edges edge) {
    return (static_cast<std::uint8_t>(edges) & static_cast<std::uint8_t>(edge)) != 0;
}

struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    bool operator==(const EdgeInsets&) const = default;

    EdgeInsets(double top = 0, double leading = 0, double bottom = 0, double trailing = 0)
        : top(top), leading(leading), bottom(bottom), trailing(trailing) {}
    EdgeInsets(Edges edges, double amount)
        : top(contains(edges, Edges::top) ? amount : 0), leading(contains(edges, Edges::leading) ? amount : 0),
          bottom(contains(edges, Edges::bottom) ? amount : 0), trailing(contains(edges, Edges::trailing) ? amount : 0) {
    }

    double horizontal() const { return leading + trailing; }
    double vertical() const { return top + bottom; }
};

} // namespace platform::ui
