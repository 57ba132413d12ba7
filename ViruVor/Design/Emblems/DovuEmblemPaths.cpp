#include "ViruVor/Design/Emblems/DovuEmblemPaths.hpp"

#include <cmath>
#include <numbers>

namespace dovu::emblem {

Path roundedRect(double x, double y, double width, double height, double radius) {
    Path path;
    path.addRoundedRect({x, y, width, height}, radius, platform::ui::CornerStyle::circular);
    return path;
}

Path polyline(std::initializer_list<Point> points) {
    Path path;
    bool first = true;
    for (const auto& point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

Path polygon(std::initializer_list<Point> points) {
    Path path = polyline(points);
    path.close();
    return path;
}

Point onCircle(Point centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return {centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
}

Path shieldOutline() {
    Path shield;
    shield.moveTo({50, 22.5});
    shield.lineTo({73, 31.2});
    shield.cubicTo({73, 49.6}, {65.8, 65.8}, {50, 76.5});
    shield.cubicTo({34.2, 65.8}, {27, 49.6}, {27, 31.2});
    shield.close();
    return shield;
}

Rect circle(Point center, double diameter) {
    return {center.x - diameter / 2, center.y - diameter / 2, diameter, diameter};
}

Path ellipse(const Rect& rect) {
    Path path;
    path.addEllipse(rect);
    return path;
}

void haloCut(Canvas& canvas, const DovuEmblemTone& tone, const Path& halo) {
    if (tone.isWhiteGlass) {
        DovuFlatPaint::cutout(1).fill(canvas, halo);
    }
}

DovuFlatPaint primaryOrAccent(const DovuEmblemTone& tone) {
    return tone.isWhiteGlass ? tone.primary() : tone.accent();
}

DovuFlatPaint midOrAccent(const DovuEmblemTone& tone) {
    return tone.isWhiteGlass ? tone.mid() : tone.accent();
}

} // namespace dovu::emblem
