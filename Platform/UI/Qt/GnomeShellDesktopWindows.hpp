#pragma once

#include "Platform/UI/Qt/NotifyingDesktopWindows.hpp"
#include "Platform/UI/Windowing/PointerFollowing.hpp"

#include <memory>
#include <string>

namespace platform::ui {

// The full-screen state of a GNOME Shell session's monitors, native windows and XWayland's
// alike, as our Shell extension reports it over the session bus: it answers which monitors show a
// full-screen window and signals each change of that, of the focused window and of the
// workspace. Only the Shell's own bus name is heard. Its signals arrive through GLib's default
// main context, which the Qt event loop runs.
class GnomeShellDesktopWindows final : public NotifyingDesktopWindows {
public:
    // Connects to the Shell on the bus at `busAddress` (the session bus when empty); nothing when
    // no Shell answers there or the extension does not run in it.
    static std::unique_ptr<DesktopWindows> open(const std::string& busAddress = {});

    ~GnomeShellDesktopWindows() override;
    GnomeShellDesktopWindows(const GnomeShellDesktopWindows&) = delete;
    GnomeShellDesktopWindows& operator=(const GnomeShellDesktopWindows&) = delete;

    bool hasFullScreenWindow(const ScreenDescription& screen) override;
    // Asks the extension, which then signals the crossings to this connection alone.
    Subscription followPointerOver(std::uint32_t window, std::function<void(bool over)> crossed) override;

private:
    class Session;
    explicit GnomeShellDesktopWindows(std::unique_ptr<Session> connected);
    void takeMonitors(const std::string& reason, std::vector<Rect> monitors);

    // The frames of the monitors that show a full-screen window, in the Shell's pixels.
    std::vector<Rect> m_fullScreenMonitors;
    std::unique_ptr<Session> m_session;
    PointerFollowing m_pointerFollowing;
};

} // namespace platform::ui
