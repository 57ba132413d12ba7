#pragma once

#include "Platform/UI/Qt/NotifyingDesktopWindows.hpp"

#include <memory>
#include <string>

namespace platform::ui {

// The windows of a sway session, native and XWayland alike, through sway's IPC socket: the
// window tree's full-screen views, and the window and workspace events it sends to a subscriber
// (read when the socket has data, a QSocketNotifier and a QTimer: needs a running Qt event loop).
class SwayDesktopWindows final : public NotifyingDesktopWindows {
public:
    // Connects to the IPC socket at `socketPath` (sway's SWAYSOCK); nothing when no window
    // manager answers there.
    static std::unique_ptr<DesktopWindows> open(const std::string& socketPath);

    ~SwayDesktopWindows() override;
    SwayDesktopWindows(const SwayDesktopWindows&) = delete;
    SwayDesktopWindows& operator=(const SwayDesktopWindows&) = delete;

    bool hasFullScreenWindow(const ScreenDescription& screen) override;

private:
    class Connections;
    explicit SwayDesktopWindows(std::unique_ptr<Connections> connections);
    void readEvents();

    std::unique_ptr<Connections> m_connections;
};

} // namespace platform::ui
