#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Windowing/Menu.hpp"

#include <functional>

class QMenu;
class QWindow;

namespace platform::ui {

// Pops a real menu up below `anchor` (in the window's coordinates) and returns at once; the
// chosen item's action runs from the event loop, then `onClosed` runs once the menu is gone.
// The menu deletes itself after closing. Needs a QApplication (menus are widgets).
QMenu* popUpMenu(QWindow& window, const Menu& menu, const Rect& anchor, std::function<void()> onClosed = {});

} // namespace platform::ui
