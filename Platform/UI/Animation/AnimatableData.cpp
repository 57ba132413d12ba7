#include "Platform/UI/Animation/AnimatableData.hpp"

namespace platform::ui {

namespace {

enum StyleKind { colorKind, linearKind, radialKind, angularKind };

void appendColor(AnimatableData& data, const Color& color) {
    data.insert(data.end(), {color.red, color.green, color.blue, color.alpha});
}

void appendGradient(AnimatableData& data, const Gradient& gradient) {
    for (const GradientStop& stop : gradient.stops) {
        appendColor(data, stop.color);
        data.push_back(stop.location);
    }
}

// Reads the numbers back in the order they were appended.
class Reader {
public:
    explicit Reader(const AnimatableData& data) : m_data(data) {}
    double next() { return m_index < m_data.size() ? m_data[m_index++] : 0; }
    Color color() {
        const double red = next();
        const double green = next();
        const double blue = next();
        return {red, green, blue, next()};
    }
    UnitPoint point() {
        const double x = next();
        return {x, next()};
    }
    Gradient gradient(const Gradient& shape) {
        Gradient result = shape;
        for (GradientStop& stop : result.stops) {
            stop.color = color();
            stop.location = next();
        }
        return result;
    }

private:
    const AnimatableData& m_data;
    std::size_t m_index = 1;
};

} // namespace

AnimatableData animatableData(const ShapeStyle& style) {
    AnimatableData data;
    if (const Color* color = style.color()) {
        data.push_back(colorKind);
        appendColor(data, *color);
    } else if (const auto* linear = style.as<LinearGradient>()) {
        data.insert(data.end(),
                    {linearKind, linear->startPoint.x, linear->startPoint.y, linear->endPoint.x, linear->endPoint.y});
        appendGradient(data, linear->gradient);
    } else if (const auto* radial = style.as<RadialGradient>()) {
        data.insert(data.end(),
                    {radialKind, radial->center.x, radial->center.y, radial->startRadius, radial->endRadius});
        appendGradient(data, radial->gradient);
    } else if (const auto* angular = style.as<AngularGradient>()) {
        data.insert(data.end(), {angularKind, angular->center.x, angular->center.y, angular->startAngle.radians,
                                 angular->endAngle.radians});
        appendGradient(data, angular->gradient);
    }
    return data;
}

ShapeStyle withAnimatableData(const ShapeStyle& style, const AnimatableData& data) {
    const AnimatableData own = animatableData(style);
    if (!own.empty() && data.size() == own.size() && data[0] == own[0]) {
        Reader reader(data);
        if (style.color()) {
            return reader.color();
        }
        if (const auto* linear = style.as<LinearGradient>()) {
            const UnitPoint start = reader.point();
            const UnitPoint end = reader.point();
            return LinearGradient{reader.gradient(linear->gradient), start, end};
        }
        if (const auto* radial = style.as<RadialGradient>()) {
            const UnitPoint center = reader.point();
            const double startRadius = reader.next();
            const double endRadius = reader.next();
            return RadialGradient{reader.gradient(radial->gradient), center, startRadius, endRadius};
        }
        if (const auto* angular = style.as<AngularGradient>()) {
            const UnitPoint center = reader.point();
            const Angle start{reader.next()};
            const Angle end{reader.next()};
            return AngularGradient{reader.gradient(angular->gradient), center, start, end};
        }
    }
    return style;
}

ShapeStyle presentedStyle(const Element& element, const ShapeStyle& style) {
    return element.presentedData.empty() ? style : withAnimatableData(style, element.presentedData);
}

double presentedValue(const Element& element, std::size_t index, double own) {
    return index < element.presentedData.size() ? element.presentedData[index] : own;
}

AnimatableData interpolate(const AnimatableData& from, const AnimatableData& to, double progress) {
    if (from.size() != to.size()) {
        return to;
    }
    AnimatableData result(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        result[i] = from[i] + (to[i] - from[i]) * progress;
    }
    return result;
}

} // namespace platform::ui
