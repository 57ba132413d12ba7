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
    // Its help text, when that is not the label: what assistive tools tell as its description.
    std::string help;
    std::string value;
    std::optional<bool> checked;
    // A slider's number, range and setter.
    std::optional<AccessibilityAdjustment> adjustment;
    // Tab reaches it; `focused` while the keyboard works on it.
    bool focusable = false;
    bool focused = false;
    Rect frame;
    ElementRef element;
};

// In tree order. Every button is one (a control's own role when it gives one); so is every view
// given a role, label, value or checked state. A label is the one given, else the first text
// inside, else the help text, else the symbol's name. What is inside an element is not listed on its own.
std::vector<AccessibilityElement> accessibilityElements(const LayoutTree& tree);

// Runs the element's default action: the click of the button or tap handler in it.
bool performDefaultAction(const LayoutTree& tree, const AccessibilityElement& element);

// Sets an adjustable element to `value`, kept in its range and snapped to its step; answers the
// value set, none for an element that cannot be set (or a value that is not a number).
std::optional<double> setAccessibilityValue(const AccessibilityElement& element, double value);

// Moves the adjustable control (a slider) at, around or inside `control` one step up (`direction`
// 1) or down (-1), a twentieth of its range where it has no step; false where there is none.
bool stepAdjustable(const Element& control, int direction);

// What assistive tools are to be told between two listings of the same window.
struct AccessibilityChanges {
    std::vector<std::uint64_t> valueChanged;
    std::vector<std::uint64_t> checkedChanged;
    std::vector<std::uint64_t> labelChanged;
    // The element the keyboard moved to, when it moved to an element.
    std::optional<std::uint64_t> focusMovedTo;
    // The elements listed now and not before, and the other way round, in listing order.
    std::vector<std::uint64_t> came;
    std::vector<std::uint64_t> went;

    bool empty() const {
        return valueChanged.empty() && checkedChanged.empty() && labelChanged.empty() && !focusMovedTo &&
               came.empty() && went.empty();
    }
};
AccessibilityChanges accessibilityChanges(const std::vector<AccessibilityElement>& before,
                                          const std::vector<AccessibilityElement>& after);

} // namespace platform::ui
