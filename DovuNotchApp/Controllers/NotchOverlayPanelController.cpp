#include "DovuNotchApp/Controllers/NotchOverlayPanelController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace notch {

namespace {

using Event = NotchStateMachine::Event;

platform::Rect unionOf(const platform::Rect& a, const platform::Rect& b) {
    const double left = std::min(a.minX(), b.minX());
    const double top = std::min(a.minY(), b.minY());
    const double right = std::max(a.maxX(), b.maxX());
    const double bottom = std::max(a.maxY(), b.maxY());
    return {left, top, right - left, bottom - top};
}

platform::Rect grown(const platform::Rect& rect, double amount) {
    return rect.insetBy(-amount, -amount);
}

platform::Rect shifted(const platform::Rect& rect, platform::Point by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

bool isResting(NotchVisualState state) {
    return state == NotchVisualState::collapsed || state == NotchVisualState::peek;
}

double distance(platform::Point point, const platform::Rect& rect) {
    const double dx = std::max({rect.minX() - point.x, 0.0, point.x - rect.maxX()});
    const double dy = std::max({rect.minY() - point.y, 0.0, point.y - rect.maxY()});
    return std::hypot(dx, dy);
}

} // namespace

NotchOverlayPanelController::NotchOverlayPanelController(Services services) : m_services(std::move(services)) {}

NotchOverlayPanelController::~NotchOverlayPanelController() {
    tearDown();
}

void NotchOverlayPanelController::showPanel() {
    ensurePanel();
    installMouseMoveMonitors();
    applyCurrentState(false);
}

NotchOverlayPanel& NotchOverlayPanelController::ensurePanel() {
    if (m_panel) {
        return *m_panel;
    }
    const auto& model = m_services.model;
    const platform::Rect target = model.geometry().rect(model.visualState());
    m_panel = m_services.makePanel(target);
    m_panel->setSizeLimits(target.size(), target.size());
    m_panel->onEscapePressed = [this] { handleEscape(); };
    m_panel->onPlaced = [this] { panelPlaced(); };
    m_panel->onFocusLeftApp = [this] { focusLeftApp(); };
    auto& container = m_panel->containerView();
    container.onPointerCrossedEdge = [this](bool entered) {
        // The compositor's word outranks the window's, whose crossings may come late or not at all.
        if (!m_compositorHasTold) {
            pointerCrossedPanelEdge(entered);
        }
    };
    container.onDragEntered = [this] {
        cancelHoverExitCheck();
        m_services.model.applyStateEvent(Event::dragEntered());
    };
    container.onDragExited = [this] { m_services.model.applyStateEvent(Event::dragExited()); };
    container.onFilesDropped = [this](const NotchInteractiveContainerView::Files& files) { handleFilesDropped(files); };
    m_lastAppliedFrame = target;
    return *m_panel;
}

void NotchOverlayPanelController::applyCurrentState(bool animated) {
    auto& model = m_services.model;
    if (model.isHidden()) {
        cancelHoverExitCheck();
        m_lastHoverStateInside = false;
        m_isPointerOverPanel = false;
        m_hasPointerLeftPanel = false;
        followPanelCrossings();
        endCompositorPointer();
        followPointerWhileInside({});
        removeClickOutsideMonitor();
        if (m_panel && m_tookFocus) {
            m_panel->resignFocus();
        }
        m_tookFocus = false;
        if (m_panel) {
            m_panel->orderOut();
        }
        return;
    }

    auto& panel = ensurePanel();
    const NotchDisplayGeometry geometry = model.geometry();
    const NotchVisualState state = model.visualState();
    const platform::Rect target = geometry.rect(state);
    const bool visible = panel.isVisible();
    const auto previousMode = m_lastAppliedDisplayMode;
    m_lastAppliedDisplayMode = geometry.displayMode;

    if (isResting(state)) {
        cancelHoverExitCheck();
        m_lastHoverStateInside = countsAsInside(m_services.pointer.location(), 0);
    }

    if (!visible) {
        // A resize that was running when the panel went away must not settle on its old target.
        m_resizeSettleTask.reset();
        m_isAnimatingResize = false;
        // Set first: the window system may report where it placed the panel at once.
        m_lastAppliedFrame = target;
        panel.setSizeLimits(target.size(), target.size());
        panel.setFrame(target);
        panel.orderFront();
    } else if (target == m_lastAppliedFrame) {
        // While an animation runs towards this target, the settle step pins the frame.
        if (!isPlacedAt(target) && !m_isAnimatingResize) {
            panel.setSizeLimits(target.size(), target.size());
            panel.setFrame(target);
        }
    } else {
        m_isAnimatingResize = true;
        m_resizeSettleTask.reset();
        const platform::Rect previous = std::exchange(m_lastAppliedFrame, target);
        panel.setSizeLimits({120, 24},
                            {std::max(previous.width, target.width) + 2, std::max(previous.height, target.height) + 2});
        if (animated && previousMode && *previousMode == geometry.displayMode) {
            panel.animateFrame(target, resizeDuration, resizeCurve());
            m_resizeSettleTask =
                m_services.scheduler.schedule(resizeSettleDelay, [this, target] { settleResize(target); });
        } else {
            panel.setFrame(target);
            panel.setSizeLimits(target.size(), target.size());
            m_isAnimatingResize = false;
        }
    }

    // Presses on other programs' windows go unseen there: the focus tells of a click elsewhere.
    const bool takesFocus =
        m_services.seesPointerOnlyOverItsWindows && state == NotchVisualState::expanded && model.isClickOpened();
    if (takesFocus && !m_tookFocus) {
        panel.makeKeyAndOrderFront();
    } else if (!takesFocus && m_tookFocus) {
        panel.resignFocus();
    }
    m_tookFocus = takesFocus;
    followCompositorPointer(m_services.seesPointerOnlyOverItsWindows && state == NotchVisualState::expanded &&
                            !model.isClickOpened());

    if (state == NotchVisualState::expanded && !model.isPinnedOpen()) {
        installClickOutsideMonitor();
    } else {
        removeClickOutsideMonitor();
    }
    if (m_hasMouseMoveMonitors) {
        updatePointerAttention(m_services.pointer.location());
    }
    followPointerWhileInside({});
}

void NotchOverlayPanelController::updatePointerAttention(platform::Point location) {
    if (!m_hasMouseMoveMonitors) {
        return;
    }
    std::chrono::milliseconds pause = pointerEvaluationInterval;
    if (isResting(m_services.model.visualState())) {
        const double away = distance(location, activeHoverHitRect(0)) - attentionDistance;
        const std::chrono::milliseconds reach(std::int64_t(std::max(away, 0.0) / quickPointerSpeed));
        pause = std::clamp(reach, pointerEvaluationInterval, longestMotionPause);
    }
    if (m_motionPause != pause) {
        m_motionPause = pause;
        m_services.pointer.setMotionPause(pause);
    }
}

void NotchOverlayPanelController::settleResize(const platform::Rect& target) {
    m_resizeSettleTask.reset();
    m_isAnimatingResize = false;
    if (!m_panel) {
        return;
    }
    m_panel->setSizeLimits(target.size(), target.size());
    // The window manager's answer to the last step may have come while the resize ran, and one
    // that keeps the panel where it is tells no more. A least size grows only the sides that
    // fall short of it: a report that differs from the end in both was a step on the way.
    const platform::Rect placed = m_panel->placedFrame();
    takePlacement(placed.width == target.width || placed.height == target.height);
    if (!isPlacedAt(target)) {
        m_panel->setFrame(target);
    }
    evaluateGlobalPointerPosition(true);
}

bool NotchOverlayPanelController::isMouseInsideHoverArea(double extraMargin) const {
    return countsAsInside(m_services.pointer.location(), extraMargin);
}

bool NotchOverlayPanelController::countsAsInside(platform::Point location, double extraMargin) const {
    const bool positionLeftBehind = m_services.seesPointerOnlyOverItsWindows && m_hasPointerLeftPanel && m_panel &&
                                    m_panel->placedFrame().contains(location);
    return activeHoverHitRect(extraMargin).contains(location) && !positionLeftBehind;
}

platform::Rect NotchOverlayPanelController::activeHoverHitRect(double extraMargin) const {
    const auto& model = m_services.model;
    const NotchDisplayGeometry geometry = model.geometry();
    const double margin = extraMargin + 14;
    switch (model.visualState()) {
    case NotchVisualState::collapsed:
    case NotchVisualState::peek: {
        // Reaches below the island by the margin and a little above its top edge, so a
        // pointer pressed against the top of the screen counts as inside.
        const platform::Rect area =
            unionOf(shifted(geometry.notchRect, m_placementShift), placedAs(geometry.rect(model.visualState())));
        return {area.x - margin, area.y - 4, area.width + 2 * margin, area.height + extraMargin + 8 + 4};
    }
    case NotchVisualState::expanded:
        if (m_panel && m_panel->isVisible() && m_panel->placedFrame().width > 10) {
            return grown(m_panel->placedFrame(), margin);
        }
        return grown(shifted(geometry.expandedRect, m_placementShift), margin);
    case NotchVisualState::dragTarget:
        return grown(shifted(geometry.dragTargetRect, m_placementShift), margin);
    }
    return {};
}

void NotchOverlayPanelController::focusPanelForSearch() {
    auto& panel = ensurePanel();
    if (!panel.isVisible()) {
        applyCurrentState(false);
    }
    panel.makeKeyAndOrderFront();
}

void NotchOverlayPanelController::tearDown() {
    cancelHoverExitCheck();
    m_resizeSettleTask.reset();
    m_trailingEvaluation.reset();
    m_pointerFollowUp.reset();
    m_placementEvaluation.reset();
    endCompositorPointer();
    removeClickOutsideMonitor();
    removeMouseMoveMonitors();
    if (m_panel) {
        m_panel->orderOut();
        m_panel.reset();
    }
}

void NotchOverlayPanelController::installMouseMoveMonitors() {
    if (m_hasMouseMoveMonitors) {
        return;
    }
    m_hasMouseMoveMonitors = true;
    m_motionPause.reset();
    m_services.pointer.start([this](std::chrono::milliseconds age) { pointerMoved(age); },
                             [this] { handleButtonPressed(); });
}

void NotchOverlayPanelController::removeMouseMoveMonitors() {
    if (!m_hasMouseMoveMonitors) {
        return;
    }
    m_hasMouseMoveMonitors = false;
    m_services.pointer.stop();
}

void NotchOverlayPanelController::installClickOutsideMonitor() {
    if (!m_hasClickOutsideMonitor) {
        m_hasClickOutsideMonitor = true;
        m_services.pointer.setWatchesPresses(true);
    }
}

void NotchOverlayPanelController::removeClickOutsideMonitor() {
    if (m_hasClickOutsideMonitor) {
        m_hasClickOutsideMonitor = false;
        m_services.pointer.setWatchesPresses(false);
    }
}

void NotchOverlayPanelController::pointerMoved(std::chrono::milliseconds age) {
    m_unevaluatedMoveTime = m_services.scheduler.now() - age;
    evaluateGlobalPointerPosition(false);
}

bool NotchOverlayPanelController::isPlacedAt(const platform::Rect& frame) const {
    // Where the window manager keeps it is not for the panel to fight.
    return m_panel && m_panel->placedFrame() == placedAs(frame);
}

platform::Rect NotchOverlayPanelController::placedAs(const platform::Rect& frame) const {
    return frame == m_placementAsked ? m_placementTaken : shifted(frame, m_placementShift);
}

void NotchOverlayPanelController::panelPlaced() {
    takePlacement(!m_isAnimatingResize);
    // Judged on the loop's next turn: a report may come while the frame is being set. Each step
    // of a resize reports too; the settle judges where it ended, asking the pointer once.
    if (m_isAnimatingResize || m_placementEvaluation) {
        return;
    }
    m_placementEvaluation = m_services.scheduler.schedule(std::chrono::milliseconds(0), [this] {
        m_placementEvaluation.reset();
        if (m_panel && m_panel->isVisible()) {
            evaluateGlobalPointerPosition(true);
        }
    });
}

void NotchOverlayPanelController::takePlacement(bool mayBeGrown) {
    // Where a window manager keeps the panel of the size asked for, it keeps every size of it.
    const platform::Rect placed = m_panel->placedFrame();
    const platform::Rect& asked = m_lastAppliedFrame;
    // One that keeps a minimum size grows a small panel; the frame asked for is then the top
    // centre of it. A resize passes sizes between its ends: those say nothing of either.
    const bool grownToAMinimum = mayBeGrown && placed.width >= asked.width && placed.height >= asked.height;
    if (placed.size() == asked.size() || grownToAMinimum) {
        m_placementShift = {placed.midX() - asked.midX(), placed.y - asked.y};
        m_placementAsked = asked;
        m_placementTaken = placed;
    }
}

void NotchOverlayPanelController::focusLeftApp() {
    if (m_tookFocus && !m_services.model.isPinnedOpen()) {
        m_lastHoverStateInside = false;
        m_services.model.applyStateEvent(Event::clickOutside());
    }
}

void NotchOverlayPanelController::followCompositorPointer(bool hoverHoldsOpen) {
    if (!hoverHoldsOpen) {
        endCompositorPointer();
    } else if (!m_compositorPointer && m_services.followPointerOverPanel) {
        // Its word counts as the window's own crossing.
        m_compositorPointer = m_services.followPointerOverPanel([this](bool over) {
            m_compositorHasTold = true;
            pointerCrossedPanelEdge(over);
        });
    }
}

void NotchOverlayPanelController::endCompositorPointer() {
    m_compositorPointer.reset();
    m_compositorHasTold = false;
}

void NotchOverlayPanelController::pointerCrossedPanelEdge(bool entered) {
    m_isPointerOverPanel = entered;
    m_hasPointerLeftPanel = !entered;
    m_pressedOverPanel = false;
    followPanelCrossings();
    evaluateGlobalPointerPosition(true);
}

void NotchOverlayPanelController::followPanelCrossings() {
    // Where the window system sees the pointer only over the app's windows, its leave may not come.
    m_services.pointer.setIgnoresMotion(m_isPointerOverPanel && !m_pressedOverPanel &&
                                        !m_services.seesPointerOnlyOverItsWindows);
}

void NotchOverlayPanelController::evaluateGlobalPointerPosition(bool force) {
    auto& model = m_services.model;
    if (model.isHidden() || !model.isEnabled()) {
        return;
    }
    const platform::SystemTime now = m_services.scheduler.now();
    // A clock set back counts as time gone by.
    const auto elapsed = m_lastMouseEvalTime ? now - *m_lastMouseEvalTime : pointerEvaluationInterval;
    if (!force && elapsed >= std::chrono::milliseconds(0) && elapsed < pointerEvaluationInterval) {
        if (!m_trailingEvaluation) {
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(pointerEvaluationInterval - elapsed);
            m_trailingEvaluation = m_services.scheduler.schedule(wait, [this] {
                m_trailingEvaluation.reset();
                evaluateGlobalPointerPosition(true);
            });
        }
        return;
    }
    m_lastMouseEvalTime = now;
    m_trailingEvaluation.reset();
    const platform::SystemTime movedAt =
        std::min(std::exchange(m_unevaluatedMoveTime, std::nullopt).value_or(now), now);
    const platform::Point location = m_services.pointer.location();
    updatePointerAttention(location);
    judgePointer(location, movedAt);
}

void NotchOverlayPanelController::judgePointer(platform::Point location, platform::SystemTime movedAt) {
    if (countsAsInside(location, 0)) {
        cancelHoverExitCheck();
        if (!m_lastHoverStateInside) {
            m_lastHoverStateInside = true;
            m_services.model.applyPointerEvent(Event::hoverEntered(), movedAt);
        }
    } else if (!m_isAnimatingResize && m_lastHoverStateInside) {
        scheduleHoverExitCheck();
    }
    followPointerWhileInside(location);
}

void NotchOverlayPanelController::followPointerWhileInside(std::optional<platform::Point> location) {
    const auto overPanel = [&] {
        return m_isPointerOverPanel && m_panel &&
               m_panel->placedFrame().contains(location ? *location : m_services.pointer.location());
    };
    if (!m_lastHoverStateInside || !m_hasMouseMoveMonitors || m_hoverExitGraceTask || overPanel()) {
        m_pointerFollowUp.reset();
        return;
    }
    if (!m_pointerFollowUp) {
        // Apart from the evaluations of moves: their throttle stays theirs.
        m_pointerFollowUp = m_services.scheduler.schedule(pointerEvaluationInterval, [this] {
            m_pointerFollowUp.reset();
            if (!m_services.model.isHidden() && m_services.model.isEnabled()) {
                judgePointer(m_services.pointer.location(), m_services.scheduler.now());
            }
        });
    }
}

void NotchOverlayPanelController::scheduleHoverExitCheck() {
    if (m_hoverExitGraceTask) {
        return;
    }
    m_hoverExitGraceTask = m_services.scheduler.schedule(hoverExitGrace, [this] { runHoverExitCheck(); });
}

void NotchOverlayPanelController::runHoverExitCheck() {
    m_hoverExitGraceTask.reset();
    // An open search keeps the island open.
    if (m_isAnimatingResize || m_services.model.isSearchActive() || isMouseInsideHoverArea(6)) {
        followPointerWhileInside({});
        return;
    }
    m_lastHoverStateInside = false;
    followPointerWhileInside({});
    m_services.model.applyStateEvent(Event::hoverExited());
}

void NotchOverlayPanelController::cancelHoverExitCheck() {
    m_hoverExitGraceTask.reset();
}

void NotchOverlayPanelController::handleButtonPressed() {
    m_pressedOverPanel = m_isPointerOverPanel;
    followPanelCrossings();
    if (!m_hasClickOutsideMonitor || !m_panel || !m_panel->isVisible()) {
        return;
    }
    const platform::Point location = m_services.pointer.location();
    if (m_panel->placedFrame().contains(location)) {
        return;
    }
    if (m_services.isInsideOtherAppWindow && m_services.isInsideOtherAppWindow(location)) {
        return;
    }
    m_lastHoverStateInside = false;
    m_services.model.applyStateEvent(Event::clickOutside());
}

void NotchOverlayPanelController::handleFilesDropped(const NotchInteractiveContainerView::Files& files) {
    auto& model = m_services.model;
    if (files.empty()) {
        model.applyStateEvent(Event::dragExited());
        return;
    }
    model.addShelfFiles(files);
    model.selectTab(NotchTab::shelf);
    model.applyStateEvent(Event::dragDropped());
}

void NotchOverlayPanelController::handleEscape() {
    auto& model = m_services.model;
    if (model.isSearchActive()) {
        model.endSearch();
    } else {
        model.applyStateEvent(Event::collapse());
    }
}

} // namespace notch
