#pragma once

#include "Platform/UI/Qt/NotifyingDesktopWindows.hpp"
#include "Platform/UI/Windowing/PointerFollowing.hpp"

#include <memory>
#include <string>

namespace platform::ui {

// The windows of a KWin Wayland session, native and XWayland alike: a script loaded into KWin
// over the session bus reports its full-screen windows to this object whenever a window comes,
// goes, enters or leaves full screen, is minimised, moves to another workspace, or another window
// or workspace becomes active. Only KWin's own bus name is heard. Its calls arrive through GLib's
// default main context, which the Qt event loop runs.
class KWinDesktopWindows final : public NotifyingDesktopWindows {
public:
    // Loads the script into the KWin on the bus at `busAddress` (the session bus when empty);
    // nothing when no KWin answers there or it refuses the script.
    static std::unique_ptr<DesktopWindows> open(const std::string& busAddress = {});

    ~KWinDesktopWindows() override;
    KWinDesktopWindows(const KWinDesktopWindows&) = delete;
    KWinDesktopWindows& operator=(const KWinDesktopWindows&) = delete;

    bool hasFullScreenWindow(const ScreenDescription& screen) override;
    // Through a second script, loaded into KWin for the while.
    Subscription followPointerOver(std::uint32_t window, std::function<void(bool over)> crossed) override;

private:
    class Session;
    explicit KWinDesktopWindows(std::unique_ptr<Session> connected);
    void takeReport(const std::string& reason, std::string windows);

    std::string m_report = "[]";
    std::unique_ptr<Session> m_session;
    PointerFollowing m_pointerFollowing;
};

} // namespace platform::ui
