#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Views/View.hpp"
#include "Platform/UI/Windowing/TimingCurve.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class QWindow;

namespace platform {
class MotionPreference;
class UserDefaults;
} // namespace platform

namespace platform::ui {

class LayoutTree;

enum class WindowKind {
    // Transparent, frameless, above other windows, never takes focus on its own, on every
    // workspace, out of the task bar and the window switcher (the island).
    overlayPanel,
    // Frameless and above other windows, moved by dragging its background.
    floatingPanel,
    // An ordinary titled window with a minimum size.
    titled,
    // Frameless, over its parent, closed by a click outside it or Escape.
    popover,
    // A frameless modal panel over its parent window: the parent takes no input meanwhile.
    sheet,
};

class HostingWindow;

struct WindowStyle {
    WindowKind kind = WindowKind::titled;
    std::string title;
    Size minimumSize;
    // Titled windows: the frame is saved under this name as it changes, and the first show()
    // restores it on a visible screen, or centres the window when nothing was saved.
    std::string frameAutosaveName;
    // Where the frame is kept; the standard user defaults when null.
    std::shared_ptr<UserDefaults> frameStore;
    // The window a popover or sheet belongs to.
    const HostingWindow* parent = nullptr;
    // A titled window without the window manager's title bar: the content draws its own and moves
    // the window through startMove().
    bool drawsOwnTitleBar = false;
};

// The left button as a pointer filter sees it, before the view tree does.
struct PointerEvent {
    enum class Phase { pressed, moved, released };
    Phase phase = Phase::pressed;
    Point location;
    Point screenLocation;
    // A view that follows drags itself is under the pointer (a slider, a scroll view, a drag handler).
    bool overDragTrackingView = false;
};

enum class PointerDisposition {
    deliver,
    consume,
    // The tree gets a release far outside every view, so nothing under the pointer takes it as a click.
    releaseOutside,
};

// A window showing a view tree. The tree is rebuilt and repainted, once per event-loop turn,
// after invalidate() or a change of an observed signal or of a view's state (ViewHost keeps
// the views' state); pointer events go to the tree's handlers; nothing runs while idle.
class HostingWindow {
public:
    using Builder = std::function<View()>;
    // Called once per frame with the seconds since the clock started; answers whether more
    // frames are wanted.
    using FrameTick = std::function<bool(double seconds)>;

    HostingWindow(WindowStyle style, Builder builder);
    ~HostingWindow();
    HostingWindow(const HostingWindow&) = delete;
    HostingWindow& operator=(const HostingWindow&) = delete;

    void invalidate();
    // Rebuilds whenever `signal` notifies (from any thread), once per burst of changes.
    void observe(ChangeSignal& signal);
    void setEnvironment(EnvironmentValues environment);

    void show();
    void hide();
    bool isVisible() const;
    // Gives keyboard focus to a panel that does not take it on its own (a search field).
    void activate();
    // A panel that activate() gave the focus takes none on its own again: the window system
    // offers it none, also where the focus follows the pointer.
    void declineFocus();

    // Help texts show as tooltips once the pointer rests this long over them (0.8 s at first).
    void setTooltipDelay(double seconds);
    std::optional<std::string> shownTooltip() const;
    WindowKind kind() const;
    // Hides or brings back the window manager's title bar of a titled window.
    void setDrawsOwnTitleBar(bool drawsOwn);
    bool isMinimized() const;
    bool isZoomed() const;
    bool isFullScreen() const;
    void minimize();
    // Shows a minimised window again.
    void restore();
    // Maximises, or gives a maximised window its size back (a title bar's double-click).
    void toggleZoom();
    // Raises the window and asks for keyboard focus.
    void raise();
    // Moves the window with the pointer, through the window manager, while the button is held;
    // answers whether the window manager took the move.
    bool startMove();

    // Every hosting window alive, in the order they were made.
    static std::vector<HostingWindow*> all();
    // The desktop asks for reduced motion (its animations are switched off): the views of every
    // window, now and later, see reduceMotionKey set, and frame animations jump to their end.
    static void setReducesMotion(bool reduces);
    static bool reducesMotion();
    // Sets reduced motion from the desktop's preference now and whenever it changes, until the
    // subscription ends.
    [[nodiscard]] static Subscription followMotionPreference(MotionPreference& preference);

    Rect frame() const;
    // Sets the frame at once and ends a running frame animation.
    void setFrame(const Rect& frame);
    void setSizeLimits(Size minimum, Size maximum);
    // Moves the frame to `target` over `seconds` along `curve`; a newer animation or setFrame
    // replaces it. `completion` runs once the target is reached, not when replaced.
    void animateFrame(const Rect& target, double seconds, TimingCurve curve, std::function<void()> completion = {});
    bool isAnimatingFrame() const;

    // Drives frames (rebuilding the tree on each) until `tick` answers false; a second clock
    // replaces the first. The views' own animations and time-driven views run the same frame
    // clock by themselves, only while something moves.
    void runAnimationClock(FrameTick tick);
    bool isAnimationClockRunning() const;

    // The tree as last laid out (empty before the first paint).
    const LayoutTree* currentLayout() const;
    // Builds and lays out now instead of at the next paint.
    const LayoutTree& layoutNow();
    // How many times the tree was built and painted; lets tests and benchmarks see idle.
    int paintCount() const;
    // Bytes kept for frames of time-driven views drawn by the app itself: its copy of the window's
    // pixels and of those under the views. None while hidden, nor after a resize until the next
    // such frame.
    std::size_t framePixelBytes() const;

    // Keys go to the tree's shortcuts first; Escape then ends a press and calls this.
    std::function<void()> onEscapePressed;
    // Keys nobody else took; answers whether the key was used.
    std::function<bool(const KeyPress&)> onKeyPressed;
    // Wheel turns over no scroll view, in points (positive moves content up or left).
    std::function<void(Point location, Point delta)> onWheel;
    std::function<void(bool focused)> onFocusChanged;
    std::function<void(const Rect& frame)> onFrameChanged;
    // The window system or the user closed the window (a click outside a popover, the title
    // bar's close button); not called for hide().
    std::function<void()> onClosed;
    // Minimised, maximised, full screen or back.
    std::function<void()> onWindowStateChanged;
    // When set, sees the left button first and floating panels leave moving to it.
    std::function<PointerDisposition(const PointerEvent&)> pointerFilter;

    // Files dragged over the window: a drag that carries local files is taken and reported;
    // the drop hands over their paths (empty when the drag carried none that still exist).
    std::function<void(const std::vector<std::filesystem::path>& files)> onDragEntered;
    std::function<void(Point location)> onDragMoved;
    std::function<void()> onDragExited;
    std::function<void(const std::vector<std::filesystem::path>& files)> onFilesDropped;

    // Drags files out of the window as file URLs (copy); returns when the drag ends.
    void dragFilesOut(const std::vector<std::filesystem::path>& files);

    QWindow* qtWindow() const;
    // The widget that draws the tree; editing widgets, sheets and dialogs are its children.
    QWidget* qtWidget() const;

private:
    class Surface;
    std::unique_ptr<Surface> m_surface;
};

} // namespace platform::ui
