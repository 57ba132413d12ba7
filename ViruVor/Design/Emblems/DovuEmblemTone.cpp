#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"

#include <algorithm>

namespace dovu {

using platform::ui::Color;
using platform::ui::Path;

namespace {

Color withAlpha(Color color, double alpha) {
    color.alpha = alpha;
    return color;
}

platform::ui::StrokeStyle roundStroke(double width) {
    return {.lineWidth = width, .cap = platform::ui::LineCap::round, .join = platform::ui::LineJoin::round};
}

Path ellipsePath(const platform::Rect& rect) {
    Path path;
    path.addEllipse(rect);
    return path;
}

} // namespace

Color DovuFlatPaint::appliedColor(platform::ui::Canvas& canvas) const {
    if (m_kind == Kind::color) {
        return m_color;
    }
    canvas.setBlendMode(platform::ui::BlendMode::destinationOut);
    return Color::gray(0, m_strength);
}

void DovuFlatPaint::fill(platform::ui::Canvas& canvas, const Path& path) const {
    canvas.save();
    const Color color = appliedColor(canvas);
    canvas.fill(path, color, platform::ui::FillRule::nonZero);
    canvas.restore();
}

void DovuFlatPaint::stroke(platform::ui::Canvas& canvas, const Path& path, double width) const {
    canvas.save();
    const Color color = appliedColor(canvas);
    canvas.stroke(path, color, roundStroke(width));
    canvas.restore();
}

void DovuFlatPaint::fillEllipse(platform::ui::Canvas& canvas, const platform::Rect& rect) const {
    fill(canvas, ellipsePath(rect));
}

void DovuFlatPaint::strokeEllipse(platform::ui::Canvas& canvas, const platform::Rect& rect, double width) const {
    stroke(canvas, ellipsePath(rect), width);
}

void DovuFlatPaint::strokeArc(platform::ui::Canvas& canvas, platform::Point center, double radius, double startDegrees,
                              double endDegrees, double width) const {
    Path path;
    path.addArc(center, radius, platform::ui::Angle::degrees(startDegrees), platform::ui::Angle::degrees(endDegrees),
                true);
    stroke(canvas, path, width);
}

const DovuEmblemTone& DovuEmblemTone::whiteGlass() {
    static const DovuEmblemTone tone{Color::gray(1, 0.98), Color::gray(1, 0.72), true};
    return tone;
}

DovuEmblemTone DovuEmblemTone::flatLight(Color primary, Color accent) {
    return {primary, accent, false};
}

DovuFlatPaint DovuEmblemTone::primary() const {
    return DovuFlatPaint::color(primaryColor);
}

DovuFlatPaint DovuEmblemTone::accent() const {
    return DovuFlatPaint::color(accentColor);
}

DovuFlatPaint DovuEmblemTone::mid() const {
    return primaryAlpha(0.46);
}

DovuFlatPaint DovuEmblemTone::soft() const {
    return primaryAlpha(isWhiteGlass ? 0.16 : 0.11);
}

DovuFlatPaint DovuEmblemTone::stroke() const {
    return primaryAlpha(isWhiteGlass ? 0.42 : 0.28);
}

DovuFlatPaint DovuEmblemTone::primaryAlpha(double alpha) const {
    return DovuFlatPaint::color(withAlpha(primaryColor, alpha));
}

DovuFlatPaint DovuEmblemTone::accentAlpha(double alpha) const {
    return DovuFlatPaint::color(withAlpha(accentColor, alpha));
}

DovuFlatPaint DovuEmblemTone::onPrimaryAccent() const {
    return isWhiteGlass ? DovuFlatPaint::cutout(0.86) : accent();
}

DovuFlatPaint DovuEmblemTone::cutout(double alpha) const {
    if (isWhiteGlass) {
        return DovuFlatPaint::cutout(std::min(std::max(alpha * 1.15, 0.55), 1.0));
    }
    return DovuFlatPaint::color(withAlpha(light, alpha));
}

} // namespace dovu
