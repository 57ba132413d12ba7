#pragma once

#include "Platform/UI/Layout/LayoutTree.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// One thing assistive tools see in a laid-out tree: a control (or a view given a role) with
// its label, where it is, and the node its default action runs through.
struct AccessibilityElement {
    std::uint64_t identity = 0;
    AccessibilityRole role = AccessibilityRole::button;
    std::string label;
    std::string value;
    std::optional<bool> checked;
    Rect frame;
    ElementRef element;
};

// In tree order. Every button is one (a control's own role when it gives one); so is every view
// given a role, label, value or checked state. A label is the one given, else the help text, else the first text
// inside, else the symbol's name. What is inside an element is not listed on its own.
std::vector<AccessibilityElement> accessibilityElements(const LayoutTree& tree);

// Runs the element's default action: the click of the button or tap handler in it.
bool performDefaultAction(const LayoutTree& tree, const AccessibilityElement& element);

} // namespace platform::ui
