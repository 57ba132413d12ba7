#pragma once

class QWindow;

namespace platform::ui {

// Under X11, marks a created, unmapped window as shown on every workspace and kept out of the
// task bar and the pager. Does nothing on other platforms.
void prepareOverlayWindow(QWindow& window);
// The same for a mapped window, through the window manager, which may have reset the state on
// mapping it.
void raiseOverlayWindow(QWindow& window);

} // namespace platform::ui
