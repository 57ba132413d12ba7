#pragma once

#include "DovuNotchCore/Models/NotchVisualState.hpp"
#include "Platform/UI/Views/View.hpp"

namespace notch {

// The island until its own views exist: a dark glass shape that fills the panel.
struct NotchPlaceholderIslandView {
    NotchVisualState visualState = NotchVisualState::collapsed;
    platform::ui::View body() const;
};

} // namespace notch
