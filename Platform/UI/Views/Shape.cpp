#include "Platform/UI/Views/Shape.hpp"

#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>

namespace platform::ui {

Path Shape::path(const Rect& rect) const {
    const Rect inset = rect.insetBy(m_inset, m_inset);
    if (inset.width < 0 || inset.height < 0) {
        return {};
    }
    return (*m_builder)(inset);
}

Shape Shape::inset(double amount) const {
    Shape copy = *this;
    copy.m_inset += amount;
    return copy;
}

View Shape::fill(std::optional<ShapeStyle> style, FillRule rule, Antialiasing antialiasing) const {
    return View(
        std::make_shared<ShapeNode>(*this, ShapeNode::Mode::fill, std::move(style), StrokeStyle{}, rule, antialiasing));
}

View Shape::stroke(ShapeStyle style, StrokeStyle strokeStyle) const {
    return View(std::make_shared<ShapeNode>(*this, ShapeNode::Mode::stroke, std::move(style), std::move(strokeStyle),
                                            FillRule::nonZero, Antialiasing::on));
}

View Shape::stroke(ShapeStyle style, double lineWidth) const {
    return stroke(std::move(style), StrokeStyle{.lineWidth = lineWidth});
}

View Shape::strokeBorder(ShapeStyle style, StrokeStyle strokeStyle) const {
    return View(std::make_shared<ShapeNode>(inset(strokeStyle.lineWidth / 2), ShapeNode::Mode::strokeBorder,
                                            std::move(style), std::move(strokeStyle), FillRule::nonZero,
                                            Antialiasing::on));
}

View Shape::strokeBorder(ShapeStyle style, double lineWidth) const {
    return strokeBorder(std::move(style), StrokeStyle{.lineWidth = lineWidth});
}

Shape Rectangle() {
    return Shape("Rectangle", [](const Rect& rect) {
        Path path;
        path.addRect(rect);
        return path;
    });
}

Shape RoundedRectangle(double radius, CornerStyle style) {
    return Shape("RoundedRectangle", [radius, style](const Rect& rect) {
        Path path;
        path.addRoundedRect(rect, radius, style);
        return path;
    });
}

Shape UnevenRoundedRectangle(double top, double bottom, CornerStyle style) {
    return UnevenRoundedRectangle(CornerRadii{top, top, bottom, bottom}, style);
}

Shape UnevenRoundedRectangle(CornerRadii radii, CornerStyle style) {
    return Shape("UnevenRoundedRectangle", [radii, style](const Rect& rect) {
        Path path;
        path.addRoundedRect(rect, radii, style);
        return path;
    });
}

Shape Capsule(CornerStyle style) {
    return Shape("Capsule", [style](const Rect& rect) {
        Path path;
        path.addRoundedRect(rect, std::min(rect.width, rect.height) / 2, style);
        return path;
    });
}

Shape Circle() {
    return Shape("Circle", [](const Rect& rect) {
        const double side = std::min(rect.width, rect.height);
        Path path;
        path.addEllipse({rect.midX() - side / 2, rect.midY() - side / 2, side, side});
        return path;
    });
}

Shape Ellipse() {
    return Shape("Ellipse", [](const Rect& rect) {
        Path path;
        path.addEllipse(rect);
        return path;
    });
}

Shape PathShape(Shape::PathBuilder builder) {
    return Shape("Path", std::move(builder));
}

} // namespace platform::ui
