#pragma once

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/View.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::ui {

// The controls Tab moves through, in tree order: buttons (and the controls made of them) and
// views made focusable, leaving out what is hidden, takes no pointer or sits under focusable(false).
std::vector<ElementRef> focusOrder(const LayoutTree& tree);

// A focus binding found in a tree: what it says, whom to tell, and the control it names.
struct FocusBindingRef {
    std::uint64_t identity = 0;
    bool isFocused = false;
    std::function<void(bool)> onChange;
    ElementRef target;
};
std::vector<FocusBindingRef> focusBindings(const LayoutTree& tree);

// The content with the ring a focused control is drawn with, just outside its frame, when `focused`.
View withFocusRing(const View& content, bool focused);

} // namespace platform::ui
