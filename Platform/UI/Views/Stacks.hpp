#pragma once

#include "Platform/UI/Views/View.hpp"

#include <vector>

namespace platform::ui {

// Children are laid out one after another; flexible children share what is left, least
// flexible first, and the cross axis follows the alignment. Spacing defaults to 8.
View VStack(std::vector<View> children);
View VStack(Spacing spacing, std::vector<View> children);
View VStack(HAlign alignment, std::vector<View> children);
View VStack(HAlign alignment, Spacing spacing, std::vector<View> children);

View HStack(std::vector<View> children);
View HStack(Spacing spacing, std::vector<View> children);
View HStack(VAlign alignment, std::vector<View> children);
View HStack(VAlign alignment, Spacing spacing, std::vector<View> children);

// Children layered back to front (ordered by zIndex), each aligned in the stack's bounds.
View ZStack(std::vector<View> children);
View ZStack(Alignment alignment, std::vector<View> children);

} // namespace platform::ui
