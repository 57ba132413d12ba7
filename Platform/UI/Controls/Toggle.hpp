#pragma once

#include "Platform/UI/Views/View.hpp"

#include <functional>

namespace platform::ui {

enum class ToggleStyle { switchStyle, checkbox };

// A label with a switch or a checkbox; a click anywhere on it reports the flipped value.
View Toggle(View label, bool isOn, std::function<void(bool)> onChange, ToggleStyle style = ToggleStyle::switchStyle);

} // namespace platform::ui
