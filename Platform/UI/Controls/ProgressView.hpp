#pragma once

#include "Platform/UI/Views/View.hpp"

#include <optional>

namespace platform::ui {

enum class ControlSize { mini, small, regular };

// With a fraction (0 to 1): a bar that fills the width offered, filled to the fraction.
// Without one: a spinner whose spokes turn with `phase` (0 to 1), which the host's frame clock
// advances while it is shown.
View ProgressView(std::optional<double> fraction, ControlSize size = ControlSize::regular, double phase = 0);

} // namespace platform::ui
