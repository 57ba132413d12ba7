#include "DovuNotchCore/Engine/NotchStateMachine.hpp"

namespace notch {

NotchStateTransition NotchStateMachine::send(const Event& event) {
    const NotchVisualState previous = m_visualState;
    const Timer timer = apply(event);
    return {previous, m_visualState, timer.schedule, timer.cancel, isHidden()};
}

NotchVisualState NotchStateMachine::restState() const {
    return m_enabled && !isFullscreenHidden() && m_hasPeekActivity ? NotchVisualState::peek
                                                                   : NotchVisualState::collapsed;
}

void NotchStateMachine::clearTransientFlags() {
    m_isDragHovering = false;
    m_isPinnedOpen = false;
    m_isClickOpened = false;
    m_isPointerInside = false;
}

NotchStateMachine::Timer NotchStateMachine::apply(const Event& event) {
    using Kind = Event::Kind;
    switch (event.kind) {
    case Kind::setPinned:
        return applySetPinned(event.value);
    case Kind::expand:
        return applyExpand(event.value);
    case Kind::fullscreenChanged:
        return applyFullscreenChanged(event.value);
    case Kind::peekActivityChanged:
        return applyPeekActivityChanged(event.value);
    case Kind::settingsUpdated:
        return applySettingsUpdated(event);
    case Kind::hoverEntered:
        return applyHoverEntered();
    case Kind::hoverDelayElapsed:
        return applyHoverDelayElapsed();
    case Kind::hoverExited:
        return applyHoverExited();
    case Kind::dragEntered:
        return applyDragEntered();
    case Kind::dragExited:
        return applyDragExited();
    case Kind::dragDropped:
        return applyDragDropped();
    case Kind::clickToggle:
        return applyClickToggle();
    case Kind::clickOutside:
        return applyClickOutside();
    case Kind::togglePin:
        return applySetPinned(!m_isPinnedOpen);
    case Kind::collapse:
        return applyCollapse();
    }
    return {};
}

NotchStateMachine::Timer NotchStateMachine::applySetPinned(bool pinned) {
    if (m_enabled && (m_isDragHovering || !isFullscreenHidden())) {
        m_isPinnedOpen = pinned;
        m_isClickOpened = pinned;
        if (pinned && !m_isDragHovering) {
            m_visualState = NotchVisualState::expanded;
        } else if (!pinned && !m_isDragHovering && !m_isPointerInside) {
            m_visualState = restState();
        }
        return {.cancel = true};
    }
    // A hidden or disabled island cannot be pinned open, but it can always be unpinned.
    if (pinned) {
        return {};
    }
    m_isPinnedOpen = false;
    m_isClickOpened = false;
    if (!m_isDragHovering && !m_isPointerInside) {
        m_visualState = restState();
    }
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyExpand(bool pin) {
    if (!m_enabled || (isFullscreenHidden() && !m_isDragHovering)) {
        return {};
    }
    m_isClickOpened = true;
    if (pin) {
        m_isPinnedOpen = true;
    }
    if (!m_isDragHovering) {
        m_visualState = NotchVisualState::expanded;
    }
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyFullscreenChanged(bool active) {
    m_isFullscreenActive = active;
    if (!active) {
        if (m_enabled && m_visualState == NotchVisualState::collapsed) {
            m_visualState = m_hasPeekActivity ? NotchVisualState::peek : NotchVisualState::collapsed;
        }
        return {};
    }
    if (!m_hideInFullscreen) {
        return {};
    }
    m_isPinnedOpen = false;
    m_isClickOpened = false;
    m_isPointerInside = false;
    if (!m_isDragHovering) {
        m_visualState = NotchVisualState::collapsed;
    }
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyPeekActivityChanged(bool active) {
    m_hasPeekActivity = active;
    if (m_enabled && !isFullscreenHidden() && !m_isDragHovering && m_visualState != NotchVisualState::expanded) {
        m_visualState = active ? NotchVisualState::peek : NotchVisualState::collapsed;
    }
    return {};
}

NotchStateMachine::Timer NotchStateMachine::applySettingsUpdated(const Event& event) {
    m_enabled = event.enabled;
    m_autoExpandOnHover = event.autoExpandOnHover;
    m_hideInFullscreen = event.hideInFullscreen;
    if (!m_enabled || isFullscreenHidden()) {
        clearTransientFlags();
        m_visualState = NotchVisualState::collapsed;
        return {.cancel = true};
    }
    if (!m_autoExpandOnHover && m_visualState == NotchVisualState::expanded) {
        if (isHeldOpen()) {
            return {};
        }
        m_visualState = restState();
        return {.cancel = true};
    }
    if (m_visualState == NotchVisualState::collapsed) {
        m_visualState = restState();
    }
    return {};
}

NotchStateMachine::Timer NotchStateMachine::applyHoverEntered() {
    if (!m_enabled || (isFullscreenHidden() && !m_isDragHovering)) {
        return {.cancel = true};
    }
    m_isPointerInside = true;
    if (m_isDragHovering) {
        m_visualState = NotchVisualState::dragTarget;
        return {};
    }
    if (m_visualState != NotchVisualState::expanded) {
        return {.schedule = m_autoExpandOnHover};
    }
    return {};
}

NotchStateMachine::Timer NotchStateMachine::applyHoverDelayElapsed() {
    if (m_enabled && !isFullscreenHidden() && m_isPointerInside && !m_isDragHovering && m_autoExpandOnHover) {
        m_visualState = NotchVisualState::expanded;
    }
    return {};
}

NotchStateMachine::Timer NotchStateMachine::applyHoverExited() {
    m_isPointerInside = false;
    if (m_isDragHovering) {
        m_visualState = NotchVisualState::dragTarget;
    } else if (!isHeldOpen()) {
        m_visualState = restState();
    }
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyDragEntered() {
    if (!m_enabled) {
        return {};
    }
    m_isDragHovering = true;
    m_visualState = NotchVisualState::dragTarget;
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyDragExited() {
    m_isDragHovering = false;
    if (m_enabled && !isFullscreenHidden()) {
        const bool staysOpen = isHeldOpen() || (m_isPointerInside && m_autoExpandOnHover);
        m_visualState = staysOpen ? NotchVisualState::expanded : restState();
    } else {
        m_isClickOpened = false;
        m_isPinnedOpen = false;
        m_visualState = NotchVisualState::collapsed;
    }
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyDragDropped() {
    m_isDragHovering = false;
    if (m_enabled && !isFullscreenHidden()) {
        m_isClickOpened = true;
        m_visualState = NotchVisualState::expanded;
    } else {
        m_isClickOpened = false;
        m_isPinnedOpen = false;
        m_visualState = NotchVisualState::collapsed;
    }
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyClickToggle() {
    if (!m_enabled) {
        return {};
    }
    if (m_visualState != NotchVisualState::expanded) {
        if (!isFullscreenHidden()) {
            m_isClickOpened = true;
            m_visualState = NotchVisualState::expanded;
        }
        return {.cancel = true};
    }
    // Closing by click goes all the way to collapsed, not to the peek.
    m_isClickOpened = false;
    m_isPinnedOpen = false;
    m_visualState = NotchVisualState::collapsed;
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyClickOutside() {
    if (m_isPinnedOpen || m_isDragHovering) {
        return {.cancel = true};
    }
    m_isClickOpened = false;
    m_isPointerInside = false;
    m_visualState = restState();
    return {.cancel = true};
}

NotchStateMachine::Timer NotchStateMachine::applyCollapse() {
    clearTransientFlags();
    m_visualState = NotchVisualState::collapsed;
    return {.cancel = true};
}

} // namespace notch
