#pragma once

#include "Platform/UI/Views/View.hpp"

#include <functional>

namespace platform::ui {

// Draws a button's label for its pressed state.
using ButtonStyle = std::function<View(const View& label, bool pressed)>;

// The label only, dimmed while pressed.
ButtonStyle plainButtonStyle();

// A label that runs `action` when clicked (pressed and released over it). Its look comes from
// the nearest buttonStyle() above it.
View Button(View label, std::function<void()> action);

} // namespace platform::ui
