#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform::ui {

// Gives an XWayland window the focus through sway's IPC socket. sway takes an X program's own
// activation request (_NET_ACTIVE_WINDOW) for a call for attention only, unless its
// configuration says otherwise; a command on its socket focuses the window whatever it says.
class SwayWindowFocus {
public:
    // Talks to the socket at `socketPath` (sway's SWAYSOCK). Each request connects for itself:
    // they come from the user, seldom.
    explicit SwayWindowFocus(std::string socketPath) : m_socketPath(std::move(socketPath)) {}

    // Asks sway to focus the X11 window `window`; whether sway did (it has the focus now).
    bool focusX11Window(std::uint32_t window) const;

private:
    std::string m_socketPath;
};

} // namespace platform::ui
