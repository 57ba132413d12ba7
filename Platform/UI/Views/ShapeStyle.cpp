#include "Platform/UI/Views/ShapeStyle.hpp"

namespace platform::ui {

Paint ShapeStyle::resolve(const Rect& bounds) const {
    if (const auto* color = std::get_if<Color>(&m_style)) {
        return *color;
    }
    if (const auto* linear = std::get_if<LinearGradient>(&m_style)) {
        return LinearGradientPaint{linear->gradient, linear->startPoint.in(bounds), linear->endPoint.in(bounds)};
    }
    if (const auto* radial = std::get_if<RadialGradient>(&m_style)) {
        return RadialGradientPaint{radial->gradient, radial->center.in(bounds), radial->startRadius, radial->endRadius};
    }
    const auto& angular = std::get<AngularGradient>(m_style);
    return AngularGradientPaint{angular.gradient, angular.center.in(bounds), angular.startAngle, angular.endAngle};
}

} // namespace platform::ui
