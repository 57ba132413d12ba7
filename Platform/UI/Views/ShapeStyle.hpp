#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Drawing/Paint.hpp"
#include "Platform/UI/Geometry/Alignment.hpp"

#include <variant>

namespace platform::ui {

// Gradients as views describe them: points relative to the filled shape's bounds.
struct LinearGradient {
    Gradient gradient;
    UnitPoint startPoint = UnitPoint::top;
    UnitPoint endPoint = UnitPoint::bottom;
    bool operator==(const LinearGradient&) const = default;
};

struct RadialGradient {
    Gradient gradient;
    UnitPoint center = UnitPoint::center;
    double startRadius = 0;
    double endRadius = 0;
    bool operator==(const RadialGradient&) const = default;
};

struct AngularGradient {
    Gradient gradient;
    UnitPoint center = UnitPoint::center;
    Angle startAngle;
    Angle endAngle = Angle::degrees(360);
    bool operator==(const AngularGradient&) const = default;
};

// What fills or strokes a shape, a text or a symbol.
class ShapeStyle {
public:
    ShapeStyle(Color color) : m_style(color) {}
    ShapeStyle(LinearGradient gradient) : m_style(std::move(gradient)) {}
    ShapeStyle(RadialGradient gradient) : m_style(std::move(gradient)) {}
    ShapeStyle(AngularGradient gradient) : m_style(std::move(gradient)) {}

    // The paint in canvas coordinates for a shape drawn in `bounds`.
    Paint resolve(const Rect& bounds) const;
    const Color* color() const { return std::get_if<Color>(&m_style); }
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&m_style);
    }
    bool operator==(const ShapeStyle&) const = default;

private:
    std::variant<Color, LinearGradient, RadialGradient, AngularGradient> m_style;
};

} // namespace platform::ui
