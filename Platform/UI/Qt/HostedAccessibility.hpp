#pragma once

#include <functional>

class QWidget;

namespace platform::ui {

class LayoutTree;

// Shows the controls of a window's view tree to Qt's accessibility: the window's interface has
// one child per accessibility element, with its role, label and place, whose press action runs
// the control; `afterAction` runs after one did. `currentTree` gives the tree as it is now.
void exposeToAccessibility(QWidget& window, std::function<const LayoutTree&()> currentTree,
                           std::function<void()> afterAction);

} // namespace platform::ui
