#pragma once

#include "Platform/UI/Views/View.hpp"

namespace platform::ui {

// Fills the space offered and shows its content, laid out at its ideal length along `axis`,
// clipped to that space; the wheel scrolls it through Interaction::scrollWheel.
View ScrollView(View content, Axis axis = Axis::vertical, bool showsIndicators = true);

} // namespace platform::ui
