#pragma once

#include <functional>

namespace platform::ui {

// Runs `task` on the UI thread's event loop once `seconds` have passed.
void runOnMainAfter(double seconds, std::function<void()> task);

} // namespace platform::ui
