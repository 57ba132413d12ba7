#pragma once

#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <optional>

namespace platform::ui {

struct SliderRange {
    double lower = 0;
    double upper = 1;
    // Values snap to multiples of the step above the lower bound.
    std::optional<double> step;
};

// A horizontal track with a thumb at `value`; pressing or dragging anywhere on it reports new
// values while the drag goes on; Tab reaches it (a click leaves the focus where it was) and the
// arrow keys step it, and assistive tools set it, through the same callback. The view keeps no
// value of its own: the caller stores it.
View Slider(double value, std::function<void(double)> onChange, SliderRange range = {});

} // namespace platform::ui
