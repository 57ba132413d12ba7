#pragma once

#include "Platform/UI/Windowing/DesktopWindows.hpp"

#include <xcb/xcb.h>

#include <memory>
#include <string>

namespace platform::ui {

// The windows of an X11 desktop through EWMH: the window manager's client list (or, with no
// window manager, the root's mapped children), their frames, types, states and workspaces.
// Notices, read when the connection's socket has data (a QSocketNotifier and a QTimer: needs a
// running Qt event loop): PropertyNotify of the root's workspace, active window and client
// list and of every listed window's state and workspace, and the root's children appearing,
// going, shown, hidden or moved.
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
    Subscription onWindowsChanged(std::function<void()> observer) override;

    // Every top-level window with its frame in points of `screen`.
    std::vector<DesktopWindow> windows(const ScreenDescription& screen);

private:
    class Connections;
    explicit X11DesktopWindows(std::unique_ptr<Connections> connections);
    // Notes what a notice tells; noticesRead() acts on what a reading's notices told.
    void takeNotice(const xcb_generic_event_t& event);
    void noticesRead();
    // Watches the state of every window the window manager lists.
    void watchClients();

    std::unique_ptr<Connections> m_connections;
    ChangeSignal m_workspaceChanged;
    ChangeSignal m_activeWindowChanged;
    ChangeSignal m_windowsChanged;
};

} // namespace platform::ui
