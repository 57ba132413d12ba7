#pragma once

#include "Platform/UI/Windowing/DesktopWindows.hpp"

#include <memory>
#include <string>

namespace platform::ui {

// The windows of an X11 desktop through EWMH: the window manager's client list (or, with no
// window manager, the root's mapped children), their frames, types, states and workspaces;
// workspace and activation changes from PropertyNotify on the root window, read when the
// connection's socket has data (a QSocketNotifier: needs a running Qt event loop).
class X11DesktopWindows final : public DesktopWindows {
public:
    // Connects to `display` (the DISPLAY variable when empty). Without an X server the answer
    // is a stand-in that sees no full-screen window and never signals.
    static std::unique_ptr<DesktopWindows> open(const std::string& display = {});

    ~X11DesktopWindows() override;
    X11DesktopWindows(const X11DesktopWindows&) = delete;
    X11DesktopWindows& operator=(const X11DesktopWindows&) = delete;

    bool hasFullScreenWindow(const ScreenDescription& screen) override;
    Subscription onActiveWorkspaceChanged(std::function<void()> observer) override;
    Subscription onActiveWindowChanged(std::function<void()> observer) override;

    // Every top-level window with its frame in points (native pixels divided by `scale`).
    std::vector<DesktopWindow> windows(double scale);

private:
    class Connections;
    explicit X11DesktopWindows(std::unique_ptr<Connections> connections);

    std::unique_ptr<Connections> m_connections;
    ChangeSignal m_workspaceChanged;
    ChangeSignal m_activeWindowChanged;
};

} // namespace platform::ui
