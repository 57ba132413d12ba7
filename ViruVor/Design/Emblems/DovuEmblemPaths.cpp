#include "ViruVor/Design/Emblems/DovuEmblemPaths.hpp"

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
