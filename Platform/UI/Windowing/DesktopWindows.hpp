#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/UI/Windowing/ScreenDescription.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::ui {

// Who tells the island of other programs' full-screen windows in this session: the X server
// (XWayland's windows only, in a Wayland session), sway's socket, KWin's script, or GNOME Shell's
// extension of ours; or nobody for native windows, in a GNOME Shell session without it.
enum class FullScreenSource { xServer, sway, kwin, gnomeShellExtension, gnomeShellWithoutExtension };
// The Shell extension's folder name, which `gnome-extensions enable` takes.
constexpr const char* gnomeShellExtensionUuid = "orvonotch-fullscreen@ruvazevu.com";

// One top-level window of any program as the window manager shows it, frame in points.
struct DesktopWindow {
    Rect frame;
    bool ownedByThisProcess = false;
    // The desktop background, docks and panels, notification bubbles: never a program's window.
    bool isDesktopElement = false;
    // Minimised, unmapped or on another workspace.
    bool isHidden = false;
};

// Whether a shown, ordinary window of another program covers `screen`: its frame's left edge,
// top edge, width and height each within 2 points of the screen's.
bool coversScreen(const std::vector<DesktopWindow>& windows, const ScreenDescription& screen);

// The other programs' windows as far as the island cares: whether one is full screen, when
// that may have changed, and when the user switches workspace or activates another window.
// Used on the UI thread; the signals come from the window system's own notices, nothing polls.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // Walks the whole window list: call when told the windows changed, not per frame.
    virtual bool hasFullScreenWindow(const ScreenDescription& screen) = 0;
    [[nodiscard]] virtual Subscription onActiveWorkspaceChanged(std::function<void()> observer) = 0;
    [[nodiscard]] virtual Subscription onActiveWindowChanged(std::function<void()> observer) = 0;
    // A window may have entered or left full screen: one appeared, went, was shown, hidden,
    // moved, resized or changed state, or another workspace or window became active. Notices
    // close together come as one, at most every `noticeInterval`.
    [[nodiscard]] virtual Subscription onWindowsChanged(std::function<void()> observer) = 0;
    // Follows, as the compositor sees it, whether the pointer is over our X window `window`:
    // tells `crossed(true)` when it comes onto it and `crossed(false)` when it leaves, first where
    // it is now, never from within this call, until the subscription ends. Costs the compositor
    // a look at every move meanwhile. Nothing is told where nobody beyond the X server can tell
    // (an X session, sway, a GNOME Shell extension older than this app).
    [[nodiscard]] virtual Subscription followPointerOver(std::uint32_t window, std::function<void(bool over)> crossed);

    static constexpr std::chrono::milliseconds noticeInterval{30};
};

} // namespace platform::ui
