#include "Platform/UI/Drawing/Path.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::ui {

namespace {

// The cubic control distance for a quarter circle of radius 1.
constexpr double kappa = 0.5522847498307936;

// The continuous corner of radius 1, as offsets (s back along the incoming edge, t forward
// along the outgoing edge) from the corner point: a smooth transition from the edges into
// the arc, longer than a circular corner.
constexpr double continuousExtent = 1.52866483;
struct CornerPoint {
    double s;
    double t;
};
constexpr CornerPoint continuousCorner[] = {
    {1.08849323, 0},          {0.86840689, 0},          {0.66993427, 0.06549600}, // cubic
    {0.63149399, 0.07491100},                                                     // line
    {0.37282392, 0.16905899}, {0.16905899, 0.37282392}, {0.07491100, 0.63149399}, // cubic
    {0.06549600, 0.66993427},                                                     // line
    {0, 0.86840689},          {0, 1.08849323},          {0, continuousExtent},    // cubic
};

Point cornerPoint(Point corner, Point in, Point out, double radius, CornerPoint p) {
    return {corner.x - p.s * radius * in.x + p.t * radius * out.x,
            corner.y - p.s * radius * in.y + p.t * radius * out.y};
}

} // namespace

void Path::moveTo(Point point) {
    m_verbs.push_back(Verb::move);
    m_points.push_back(point);
    m_open = true;
}

void Path::lineTo(Point point) {
    if (!m_open) {
        moveTo(point);
        return;
    }
    m_verbs.push_back(Verb::line);
    m_points.push_back(point);
}

void Path::quadTo(Point control, Point end) {
    if (!m_open) {
        moveTo(control);
    }
    m_verbs.push_back(Verb::quad);
    m_points.push_back(control);
    m_points.push_back(end);
}

void Path::cubicTo(Point control1, Point control2, Point end) {
    if (!m_open) {
        moveTo(control1);
    }
    m_verbs.push_back(Verb::cubic);
    m_points.push_back(control1);
    m_points.push_back(control2);
    m_points.push_back(end);
}

void Path::close() {
    if (m_open) {
        m_verbs.push_back(Verb::close);
        m_open = false;
    }
}

void Path::addRect(const Rect& rect) {
    moveTo({rect.minX(), rect.minY()});
    lineTo({rect.maxX(), rect.minY()});
    lineTo({rect.maxX(), rect.maxY()});
    lineTo({rect.minX(), rect.maxY()});
    close();
}

void Path::addRoundedRect(const Rect& rect, double radius, CornerStyle style) {
    addRoundedRect(rect, CornerRadii{radius, radius, radius, radius}, style);
}

void Path::addRoundedRect(const Rect& rect, CornerRadii radii, CornerStyle style) {
    const double limit = std::max(0.0, std::min(rect.width, rect.height) / 2);
    struct Corner {
        Point point;
        Point in;
        Point out;
        double radius;
    };
    // Clockwise on screen from the top-left corner.
    const Corner corners[] = {
        {{rect.maxX(), rect.minY()}, {1, 0}, {0, 1}, radii.topTrailing},
        {{rect.maxX(), rect.maxY()}, {0, 1}, {-1, 0}, radii.bottomTrailing},
        {{rect.minX(), rect.maxY()}, {-1, 0}, {0, -1}, radii.bottomLeading},
        {{rect.minX(), rect.minY()}, {0, -1}, {1, 0}, radii.topLeading},
    };
    bool first = true;
    for (const Corner& corner : corners) {
        const double radius = std::clamp(corner.radius, 0.0, limit);
        const bool continuous = style == CornerStyle::continuous && radius * continuousExtent <= limit;
        const double extent = continuous ? radius * continuousExtent : radius;
        const Point start = cornerPoint(corner.point, corner.in, corner.out, 1, {extent, 0});
        if (first) {
            moveTo(start);
            first = false;
        } else {
            lineTo(start);
        }
        if (radius <= 0) {
            continue;
        }
        if (continuous) {
            const auto p = [&](int index) {
                return cornerPoint(corner.point, corner.in, corner.out, radius, continuousCorner[index]);
            };
            cubicTo(p(0), p(1), p(2));
            lineTo(p(3));
            cubicTo(p(4), p(5), p(6));
            lineTo(p(7));
            cubicTo(p(8), p(9), p(10));
        } else {
            const auto p = [&](double s, double t) {
                return cornerPoint(corner.point, corner.in, corner.out, radius, {s, t});
            };
            cubicTo(p(1 - kappa, 0), p(0, 1 - kappa), p(0, 1));
        }
    }
    close();
}

void Path::addEllipse(const Rect& rect) {
    const double rx = rect.width / 2;
    const double ry = rect.height / 2;
    const double cx = rect.midX();
    const double cy = rect.midY();
    moveTo({rect.maxX(), cy});
    cubicTo({rect.maxX(), cy + ry * kappa}, {cx + rx * kappa, rect.maxY()}, {cx, rect.maxY()});
    cubicTo({cx - rx * kappa, rect.maxY()}, {rect.minX(), cy + ry * kappa}, {rect.minX(), cy});
    cubicTo({rect.minX(), cy - ry * kappa}, {cx - rx * kappa, rect.minY()}, {cx, rect.minY()});
    cubicTo({cx + rx * kappa, rect.minY()}, {rect.maxX(), cy - ry * kappa}, {rect.maxX(), cy});
    close();
}

void Path::addArc(Point center, double radius, Angle start, Angle end, bool clockwise) {
    double sweep = end.radians - start.radians;
    const double fullTurn = 2 * std::numbers::pi;
    if (clockwise) {
        while (sweep < 0) {
            sweep += fullTurn;
        }
    } else {
        while (sweep > 0) {
            sweep -= fullTurn;
        }
    }
    const auto at = [&](double angle) {
        return Point{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
    };
    lineTo(at(start.radians));
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / segments;
    const double handle = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double angle = start.radians;
    for (int i = 0; i < segments; ++i) {
        const double next = angle + step;
        const Point from = at(angle);
        const Point to = at(next);
        cubicTo({from.x - handle * std::sin(angle), from.y + handle * std::cos(angle)},
                {to.x + handle * std::sin(next), to.y - handle * std::cos(next)}, to);
        angle = next;
    }
}

void Path::addPath(const Path& other) {
    m_verbs.insert(m_verbs.end(), other.m_verbs.begin(), other.m_verbs.end());
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    m_open = other.m_open;
}

Path Path::transformed(const AffineTransform& transform) const {
    Path result = *this;
    for (Point& point : result.m_points) {
        point = transform.map(point);
    }
    return result;
}

Rect Path::boundingRect() const {
    if (m_points.empty()) {
        return {};
    }
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const Point& point : m_points) {
        left = std::min(left, point.x);
        top = std::min(top, point.y);
        right = std::max(right, point.x);
        bottom = std::max(bottom, point.y);
    }
    return {left, top, right - left, bottom - top};
}

bool Path::contains(Point point, FillRule rule) const {
    constexpr int curveSteps = 12;
    int winding = 0;
    const auto edge = [&](Point from, Point to) {
        if ((from.y <= point.y) == (to.y <= point.y)) {
            return;
        }
        const double x = from.x + (point.y - from.y) / (to.y - from.y) * (to.x - from.x);
        if (x > point.x) {
            winding += to.y > from.y ? 1 : -1;
        }
    };
    Point start;
    Point current;
    std::size_t index = 0;
    for (const Verb verb : m_verbs) {
        switch (verb) {
        case Verb::move:
            edge(current, start);
            start = current = m_points[index++];
            break;
        case Verb::line:
            edge(current, m_points[index]);
            current = m_points[index++];
            break;
        case Verb::quad:
        case Verb::cubic: {
            const bool cubic = verb == Verb::cubic;
            const Point c1 = m_points[index];
            const Point c2 = cubic ? m_points[index + 1] : c1;
            const Point end = m_points[index + (cubic ? 2 : 1)];
            Point previous = current;
            for (int step = 1; step <= curveSteps; ++step) {
                const double t = static_cast<double>(step) / curveSteps;
                const double u = 1 - t;
                Point next;
                if (cubic) {
                    next = {u * u * u * current.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x,
                            u * u * u * current.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y};
                } else {
                    next = {u * u * current.x + 2 * u * t * c1.x + t * t * end.x,
                            u * u * current.y + 2 * u * t * c1.y + t * t * end.y};
                }
                edge(previous, next);
                previous = next;
            }
            current = end;
            index += cubic ? 3 : 2;
            break;
        }
        case Verb::close:
            edge(current, start);
            current = start;
            break;
        }
    }
    edge(current, start);
    return rule == FillRule::nonZero ? winding != 0 : (winding % 2) != 0;
}

} // namespace platform::ui
