#pragma once

#include "DovuNotchCore/Models/NotchVisualState.hpp"

namespace notch {

// What one event did: the state before and after, whether the owner must start (or cancel)
// its hover-expand timer, and whether the island is hidden now. The two hover flags are
// never both true.
struct NotchStateTransition {
    NotchVisualState previousState = NotchVisualState::collapsed;
    NotchVisualState newState = NotchVisualState::collapsed;
    bool shouldScheduleHoverExpand = false;
    bool shouldCancelHoverExpand = false;
    bool isHidden = false;

    bool operator==(const NotchStateTransition&) const = default;
};

// The pure decision of the island's visual state. Holds no timer or clock: the owner schedules
// the hover delay when asked and sends hoverDelayElapsed when it fires.
class NotchStateMachine {
public:
    struct Event {
        enum class Kind {
            setPinned,           // `value`: the new pin
            expand,              // `value`: pin as well
            fullscreenChanged,   // `value`: a fullscreen window owns the target screen
            peekActivityChanged, // `value`: the owner has something for the peek state
            settingsUpdated,     // `enabled`, `autoExpandOnHover`, `hideInFullscreen`
            hoverEntered,
            hoverDelayElapsed,
            hoverExited,
            dragEntered,
            dragExited,
            dragDropped,
            clickToggle,
            clickOutside,
            togglePin,
            collapse,
        };

        Kind kind = Kind::collapse;
        bool value = false;
        bool enabled = false;
        bool autoExpandOnHover = false;
        bool hideInFullscreen = false;

        static Event setPinned(bool pinned) { return {Kind::setPinned, pinned}; }
        static Event expand(bool pin) { return {Kind::expand, pin}; }
        static Event fullscreenChanged(bool active) { return {Kind::fullscreenChanged, active}; }
        static Event peekActivityChanged(bool active) { return {Kind::peekActivityChanged, active}; }
        static Event settingsUpdated(bool enabled, bool autoExpandOnHover, bool hideInFullscreen) {
            return {Kind::settingsUpdated, false, enabled, autoExpandOnHover, hideInFullscreen};
        }
        static Event hoverEntered() { return {Kind::hoverEntered}; }
        static Event hoverDelayElapsed() { return {Kind::hoverDelayElapsed}; }
        static Event hoverExited() { return {Kind::hoverExited}; }
        static Event dragEntered() { return {Kind::dragEntered}; }
        static Event dragExited() { return {Kind::dragExited}; }
        static Event dragDropped() { return {Kind::dragDropped}; }
        static Event clickToggle() { return {Kind::clickToggle}; }
        static Event clickOutside() { return {Kind::clickOutside}; }
        static Event togglePin() { return {Kind::togglePin}; }
        static Event collapse() { return {Kind::collapse}; }

        bool operator==(const Event&) const = default;
    };

    NotchStateMachine(bool enabled, bool autoExpandOnHover, bool hideInFullscreen)
        : m_enabled(enabled), m_autoExpandOnHover(autoExpandOnHover), m_hideInFullscreen(hideInFullscreen) {}

    NotchStateTransition send(const Event& event);

    NotchVisualState visualState() const { return m_visualState; }
    bool isPinnedOpen() const { return m_isPinnedOpen; }
    bool isClickOpened() const { return m_isClickOpened; }
    bool isPointerInside() const { return m_isPointerInside; }
    bool isDragHovering() const { return m_isDragHovering; }
    bool isFullscreenActive() const { return m_isFullscreenActive; }
    bool hasPeekActivity() const { return m_hasPeekActivity; }
    bool enabled() const { return m_enabled; }
    bool autoExpandOnHover() const { return m_autoExpandOnHover; }
    bool hideInFullscreen() const { return m_hideInFullscreen; }

    // Hidden when disabled, or in a fullscreen Space unless a drag is hovering over it.
    bool isHidden() const { return !m_enabled || (m_isFullscreenActive && !m_isDragHovering && m_hideInFullscreen); }

    bool operator==(const NotchStateMachine&) const = default;

private:
    // The result of one event before the machine's state is read back into the transition.
    struct Timer {
        bool schedule = false;
        bool cancel = false;
    };

    bool isFullscreenHidden() const { return m_isFullscreenActive && m_hideInFullscreen; }
    bool isHeldOpen() const { return m_isPinnedOpen || m_isClickOpened; }
    NotchVisualState restState() const;
    void clearTransientFlags();

    Timer apply(const Event& event);
    Timer applySetPinned(bool pinned);
    Timer applyExpand(bool pin);
    Timer applyFullscreenChanged(bool active);
    Timer applyPeekActivityChanged(bool active);
    Timer applySettingsUpdated(const Event& event);
    Timer applyHoverEntered();
    Timer applyHoverDelayElapsed();
    Timer applyHoverExited();
    Timer applyDragEntered();
    Timer applyDragExited();
    Timer applyDragDropped();
    Timer applyClickToggle();
    Timer applyClickOutside();
    Timer applyCollapse();

    NotchVisualState m_visualState = NotchVisualState::collapsed;
    bool m_isPinnedOpen = false;
    bool m_isClickOpened = false;
    bool m_isPointerInside = false;
    bool m_isDragHovering = false;
    bool m_isFullscreenActive = false;
    bool m_hasPeekActivity = false;
    bool m_enabled;
    bool m_autoExpandOnHover;
    bool m_hideInFullscreen;
};

} // namespace notch
