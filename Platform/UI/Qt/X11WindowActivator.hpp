#pragma once

#include "Platform/Core/Workspace/WindowActivator.hpp"

#include <string>

namespace platform::ui {

// Activation through EWMH: the program's windows are the window manager's clients whose
// _NET_WM_PID names it; the topmost of them is asked forward with a _NET_ACTIVE_WINDOW
// message to the root window, as a pager asks (so window managers that refuse focus
// stealing still honour it).
class X11WindowActivator final : public WindowActivator {
public:
    // Activates on `display` (the DISPLAY variable when empty); without an X server every
    // activation answers false. Each activation connects for itself: they come from the user,
    // seldom, and a connection held between them would cost its buffers for the app's life.
    explicit X11WindowActivator(std::string display = {});
    ~X11WindowActivator() override;
    X11WindowActivator(const X11WindowActivator&) = delete;
    X11WindowActivator& operator=(const X11WindowActivator&) = delete;

    bool activateWindowOf(int processId) override;

private:
    class Connection;
    std::string m_display;
};

} // namespace platform::ui
