#pragma once

class QWindow;

namespace platform::ui {

// Under X11, marks a created, unmapped window as shown on every workspace and kept out of the
// task bar and the pager. Does nothing on other platforms.
void prepareOverlayWindow(QWindow& window);
// The same for a mapped window, through the window manager, which may have reset the state on
// mapping it.
void raiseOverlayWindow(QWindow& window);
// Under X11, keeps the window out of the task bar or lets it back in; a window not shown yet
// carries the wish to the window manager when it is mapped. Does nothing on other platforms.
void setSkipsTaskBar(QWindow& window, bool skip);
// Under X11, gives a mapped window the input focus itself, as a program does that the window
// manager offered the focus (WM_TAKE_FOCUS) while its hints still said it takes none. Does
// nothing on other platforms.
void takeInputFocus(QWindow& window);

} // namespace platform::ui
