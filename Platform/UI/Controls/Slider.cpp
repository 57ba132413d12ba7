#include "Platform/UI/Controls/Slider.hpp"

#include "Platform/UI/Views/Content.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/Stacks.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::ui {

namespace {

constexpr double thumbDiameter = 14;
constexpr double trackHeight = 4;
constexpr Color filledTrack = Color::hex(0x0A84FF);

double valueAt(double x, double width, const SliderRange& range) {
    const double usable = std::max(1.0, width - thumbDiameter);
    const double fraction = std::clamp((x - thumbDiameter / 2) / usable, 0.0, 1.0);
    double value = range.lower + fraction * (range.upper - range.lower);
    if (range.step && *range.step > 0) {
        value = range.lower + std::round((value - range.lower) / *range.step) * *range.step;
    }
    return std::clamp(value, std::min(range.lower, range.upper), std::max(range.lower, range.upper));
}

} // namespace

View Slider(double value, std::function<void(double)> onChange, SliderRange range) {
    const double span = range.upper - range.lower;
    const double fraction = span == 0 ? 0 : std::clamp((value - range.lower) / span, 0.0, 1.0);
    const auto report = [onChange, range](const DragValue& drag) {
        if (onChange) {
            onChange(valueAt(drag.location.x, drag.size.width, range));
        }
    };
    return GeometryReader([fraction](Size size) {
               const double thumbX = fraction * std::max(0.0, size.width - thumbDiameter);
               return ZStack(
                          Alignment::leading,
                          {
                              Capsule().fill(Color::white.opacity(0.18)).frame(Width{size.width}, Height{trackHeight}),
                              Capsule().fill(filledTrack).frame(Width{thumbX + thumbDiameter / 2}, Height{trackHeight}),
                              Circle()
                                  .fill(Color::white)
                                  .frame(Width{thumbDiameter}, Height{thumbDiameter})
                                  .shadow(Color::black.opacity(0.3), 1, 0, 0.5)
                                  .testId("sliderThumb")
                                  .offset(thumbX, 0),
                          })
                   .frame(Width{size.width}, Height{size.height});
           })
        .frame(Frame{.maxWidth = infinity, .minHeight = thumbDiameter + 4, .maxHeight = thumbDiameter + 4})
        .contentShape(Rectangle())
        .onDrag({.minimumDistance = 0, .onChanged = report, .onEnded = report})
        .focusable(true, FocusInteraction::activate)
        .accessibilityRole(AccessibilityRole::slider)
        .accessibilityValue(std::to_string(static_cast<int>(std::lround(fraction * 100))) + "%")
        .accessibilityAdjustment({value, range.lower, range.upper, range.step.value_or(0), std::move(onChange)});
}

} // namespace platform::ui
