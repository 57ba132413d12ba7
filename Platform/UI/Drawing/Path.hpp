#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Geometry/AffineTransform.hpp"

#include <cstdint>
#include <vector>

namespace platform::ui {

enum class FillRule { nonZero, evenOdd };

// Continuous corners follow the smooth curvature of the system's rounded rectangles;
// circular corners are quarter circles.
enum class CornerStyle { continuous, circular };

struct CornerRadii {
    double topLeading = 0;
    double topTrailing = 0;
    double bottomTrailing = 0;
    double bottomLeading = 0;
};

// A path made of lines, quadratic and cubic curves; arcs, ellipses and rounded corners are
// turned into cubic curves when they are added, so every backend sees the same five verbs.
class Path {
public:
    enum class Verb : std::uint8_t { move, line, quad, cubic, close };

    void moveTo(Point point);
    void lineTo(Point point);
    void quadTo(Point control, Point end);
    void cubicTo(Point control1, Point control2, Point end);
    void close();

    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double radius, CornerStyle style = CornerStyle::continuous);
    void addRoundedRect(const Rect& rect, CornerRadii radii, CornerStyle style = CornerStyle::continuous);
    void addEllipse(const Rect& rect);
    // Angles grow clockwise on screen (from +x towards +y, y pointing down).
    void addArc(Point center, double radius, Angle start, Angle end, bool clockwise = true);
    void addPath(const Path& other);

    Path transformed(const AffineTransform& transform) const;
    Rect boundingRect() const;
    // Whether the filled path covers `point`; curves are flattened into short lines.
    bool contains(Point point, FillRule rule = FillRule::nonZero) const;
    bool isEmpty() const { return m_verbs.empty(); }

    const std::vector<Verb>& verbs() const { return m_verbs; }
    const std::vector<Point>& points() const { return m_points; }

    bool operator==(const Path&) const = default;

private:
    std::vector<Verb> m_verbs;
    std::vector<Point> m_points;
    bool m_open = false;
};

} // namespace platform::ui
