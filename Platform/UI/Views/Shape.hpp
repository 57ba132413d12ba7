#pragma once

#include "Platform/UI/Drawing/Path.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

// A shape is a value: a path for any rectangle it is given. Shapes fill, stroke (centred on
// the edge) or strokeBorder (inside the edge), and serve as clips.
class Shape {
public:
    using PathBuilder = std::function<Path(const Rect&)>;

    Shape(std::string name, PathBuilder builder)
        : m_name(std::move(name)), m_builder(std::make_shared<const PathBuilder>(std::move(builder))) {}

    Path path(const Rect& rect) const;
    const std::string& name() const { return m_name; }
    Shape inset(double amount) const;

    // Fills with the foreground style when no style is given.
    View fill(std::optional<ShapeStyle> style = std::nullopt, FillRule rule = FillRule::nonZero,
              Antialiasing antialiasing = Antialiasing::on) const;
    View stroke(ShapeStyle style, StrokeStyle strokeStyle = {}) const;
    View stroke(ShapeStyle style, double lineWidth) const;
    // The whole line lies inside the shape: the shape is inset by half the line width.
    View strokeBorder(ShapeStyle style, StrokeStyle strokeStyle = {}) const;
    View strokeBorder(ShapeStyle style, double lineWidth) const;

private:
    std::string m_name;
    std::shared_ptr<const PathBuilder> m_builder;
    double m_inset = 0;
};

Shape Rectangle();
Shape RoundedRectangle(double radius, CornerStyle style = CornerStyle::continuous);
// One radius for both top corners and another for both bottom corners.
Shape UnevenRoundedRectangle(double top, double bottom, CornerStyle style = CornerStyle::continuous);
Shape UnevenRoundedRectangle(CornerRadii radii, CornerStyle style = CornerStyle::continuous);
Shape Capsule(CornerStyle style = CornerStyle::continuous);
// The largest circle centred in the rectangle.
Shape Circle();
Shape Ellipse();
Shape PathShape(Shape::PathBuilder builder);

} // namespace platform::ui
