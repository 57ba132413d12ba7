#pragma once

#include "Platform/UI/Views/View.hpp"

#include <optional>

namespace platform::ui {

enum class ControlSize { mini, small, regular };

// With a fraction (0 to 1): a bar that fills the width offered, filled to the fraction.
// Without one: a spinner turned by the host's frame clock while it is shown, once a second, or
// held at `phase` (0 to 1) when one is given.
View ProgressView(std::optional<double> fraction, ControlSize size = ControlSize::regular,
                  std::optional<double> phase = std::nullopt);

} // namespace platform::ui
