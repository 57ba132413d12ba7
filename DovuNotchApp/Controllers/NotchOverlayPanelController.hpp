#pragma once

#include "DovuNotchApp/Controllers/NotchOverlayModel.hpp"
#include "DovuNotchApp/Controllers/NotchOverlayPanel.hpp"
#include "DovuNotchApp/Controllers/NotchPointerMonitor.hpp"
#include "Platform/Core/Time/Scheduler.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace notch {

// Keeps the island's panel on the rectangle of the current visual state, animating size
// changes, and turns pointer, click, Escape and file-drag input into state-machine events.
// It never decides the state: it sends events to the model and re-applies what the model then
// publishes. Lives on the main thread.
class NotchOverlayPanelController {
public:
    static constexpr double resizeDuration = 0.18;
    static constexpr std::chrono::milliseconds resizeSettleDelay{220};
    static constexpr std::chrono::milliseconds hoverExitGrace{260};
    static constexpr std::chrono::milliseconds pointerEvaluationInterval{32};
    // After a move the pointer goes unwatched for one evaluation interval (a move within it is
    // seen when it ends); farther than attentionDistance from the hover area of the resting
    // island, for as long as a quick hand (this many points a millisecond) needs to come that
    // close, up to the longest pause.
    static constexpr double attentionDistance = 160;
    static constexpr double quickPointerSpeed = 8;
    static constexpr std::chrono::milliseconds longestMotionPause{100};
    static platform::ui::TimingCurve resizeCurve() { return {{0.2, 0.9}, {0.3, 1.0}}; }

    using PanelFactory = std::function<std::unique_ptr<NotchOverlayPanel>(const platform::Rect& frame)>;

    // Everything referred to must outlive the controller.
    struct Services {
        NotchOverlayModel& model;
        NotchPointerMonitor& pointer;
        platform::Scheduler& scheduler;
        // Makes the hidden panel at the given frame.
        PanelFactory makePanel;
        // Whether another visible window of the app holds the point: a click there keeps the
        // island open.
        std::function<bool(platform::Point)> isInsideOtherAppWindow;
        // The window system sees the pointer and its presses only over its own windows (XWayland
        // beside native ones) and keeps the pointer's last position when it leaves them: the
        // panel's leave tells, and the keyboard focus an island opened by a click takes.
        bool seesPointerOnlyOverItsWindows = false;
        // Where the window may hear no leave at all there (the pointer gone onto a native
        // window), the compositor's own view: tells `crossed(true)` when the pointer comes onto
        // the panel's window and `crossed(false)` when it leaves, first where it is now, never
        // from within the call, until the subscription ends; an empty one where nobody can tell.
        std::function<platform::Subscription(std::function<void(bool over)> crossed)> followPointerOverPanel;
    };

    explicit NotchOverlayPanelController(Services services);
    ~NotchOverlayPanelController();
    NotchOverlayPanelController(const NotchOverlayPanelController&) = delete;
    NotchOverlayPanelController& operator=(const NotchOverlayPanelController&) = delete;

    // Once at launch, after the model has started: the panel, the pointer monitors, and the
    // current state without animation.
    void showPanel();
    // Brings panel, hover memory and click-outside monitor in line with the model.
    void applyCurrentState(bool animated);
    bool isMouseInsideHoverArea(double extraMargin) const;
    // Makes the panel take typing for the in-island search field.
    void focusPanelForSearch();
    // Cancels the pending checks, removes the monitors and orders the panel out for good.
    void tearDown();

    // Where the pointer counts as over the island in the current state.
    platform::Rect activeHoverHitRect(double extraMargin) const;

    NotchOverlayPanel* panel() const { return m_panel.get(); }
    bool hasClickOutsideMonitor() const { return m_hasClickOutsideMonitor; }
    bool hasMouseMoveMonitors() const { return m_hasMouseMoveMonitors; }
    bool isAnimatingResize() const { return m_isAnimatingResize; }
    bool hasPendingHoverExitCheck() const { return m_hoverExitGraceTask.has_value(); }
    bool isFollowingPointer() const { return m_pointerFollowUp.has_value(); }

private:
    NotchOverlayPanel& ensurePanel();
    void installMouseMoveMonitors();
    void removeMouseMoveMonitors();
    void installClickOutsideMonitor();
    void removeClickOutsideMonitor();
    void pointerMoved(std::chrono::milliseconds age);
    void pointerCrossedPanelEdge(bool entered);
    // Over the panel its window's own crossings tell all that the moves would: the pointer
    // counts as inside anywhere on it, and the window hears the leave wherever it goes, but for
    // a drag begun on it (the window hears no leave while a button is down).
    void followPanelCrossings();
    void panelPlaced();
    // Takes where the window system last reported the panel as where it keeps frames of that
    // size, when the report is of the size asked for, or `mayBeGrown` to a least size.
    void takePlacement(bool mayBeGrown);
    void focusLeftApp();
    // Asks the compositor where the pointer is while only a hover holds the island open.
    void followCompositorPointer(bool hoverHoldsOpen);
    void endCompositorPointer();
    // The panel has the frame, where the window manager keeps frames of its size.
    bool isPlacedAt(const platform::Rect& frame) const;
    // Where the window manager keeps `frame`: as it placed that very frame, else shifted.
    platform::Rect placedAs(const platform::Rect& frame) const;
    void evaluateGlobalPointerPosition(bool force);
    // Whether the pointer at `location` is over the island: the one answer for entering,
    // leaving and the checks after the delays.
    bool countsAsInside(platform::Point location, double extraMargin) const;
    // Sends what the pointer at `location` means for the hover: an entry, or an exit check.
    void judgePointer(platform::Point location, platform::SystemTime movedAt);
    // Looks again after an evaluation interval while the pointer counts as inside but is off
    // the panel: moves that no pointer device made (a warp, a remote desktop's) reach neither
    // the monitor nor the panel there. A pending exit check does the next look itself.
    void followPointerWhileInside(std::optional<platform::Point> location);
    void scheduleHoverExitCheck();
    void runHoverExitCheck();
    void cancelHoverExitCheck();
    void settleResize(const platform::Rect& target);
    void handleButtonPressed();
    void handleFilesDropped(const NotchInteractiveContainerView::Files& files);
    void handleEscape();
    // How long the pointer may go unwatched after a move, from where it is.
    void updatePointerAttention(platform::Point location);

    Services m_services;
    std::unique_ptr<NotchOverlayPanel> m_panel;
    bool m_hasClickOutsideMonitor = false;
    bool m_hasMouseMoveMonitors = false;
    std::optional<platform::Subscription> m_hoverExitGraceTask;
    std::optional<platform::Subscription> m_resizeSettleTask;
    // An evaluation at the end of the throttle interval, so the pointer's last position counts
    // even when it stops moving inside the interval.
    std::optional<platform::Subscription> m_trailingEvaluation;
    std::optional<platform::Subscription> m_pointerFollowUp;
    std::optional<platform::Subscription> m_placementEvaluation;
    std::optional<platform::Subscription> m_compositorPointer;
    // The compositor followed has told where the pointer is: the window's crossings count no more.
    bool m_compositorHasTold = false;
    // The panel's window last reported the pointer coming onto it, or leaving.
    bool m_isPointerOverPanel = false;
    bool m_hasPointerLeftPanel = false;
    // A button went down since the pointer came onto the panel.
    bool m_pressedOverPanel = false;
    // The island opened by a click took the keyboard focus.
    bool m_tookFocus = false;
    // How far from the frames asked for the window system keeps the panel.
    platform::Point m_placementShift{0, 0};
    // The frame the shift was taken from, and where the window manager put it.
    platform::Rect m_placementAsked;
    platform::Rect m_placementTaken;
    bool m_isAnimatingResize = false;
    bool m_lastHoverStateInside = false;
    platform::Rect m_lastAppliedFrame;
    std::optional<NotchDisplayMode> m_lastAppliedDisplayMode;
    std::optional<platform::SystemTime> m_lastMouseEvalTime;
    // When the pointer last moved, until an evaluation has seen it: a hover delay counts from
    // the move, not from a late evaluation.
    std::optional<platform::SystemTime> m_unevaluatedMoveTime;
    std::optional<std::chrono::milliseconds> m_motionPause;
};

} // namespace notch
