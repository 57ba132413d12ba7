#pragma once

#include "Platform/UI/Containers/LazyContent.hpp"
#include "Platform/UI/Views/View.hpp"

namespace platform::ui {

// Stacks whose children are built only while in view when they sit in a scroll view along the
// stack's axis (rows out of view are taken to be as long as the first); elsewhere they lay out
// like VStack and HStack. A lazy stack takes the whole width (height) offered.
View LazyVStack(LazyContent content);
View LazyVStack(HAlign alignment, Spacing spacing, LazyContent content);
View LazyHStack(LazyContent content);
View LazyHStack(VAlign alignment, Spacing spacing, LazyContent content);

} // namespace platform::ui
