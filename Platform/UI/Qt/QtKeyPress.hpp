#pragma once

#include "Platform/UI/Views/View.hpp"

#include <optional>

class QKeyEvent;

namespace platform::ui {

// The key in the view tree's words; nothing for keys the tree has no name for (bare modifiers).
std::optional<KeyPress> keyPress(const QKeyEvent& event);

} // namespace platform::ui
