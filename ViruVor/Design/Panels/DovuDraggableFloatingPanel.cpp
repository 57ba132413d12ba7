#include "ViruVor/Design/Panels/DovuDraggableFloatingPanel.hpp"

#include <cmath>

namespace dovu {

using platform::ui::PointerDisposition;
using platform::ui::PointerEvent;

DovuDraggableFloatingPanel::DovuDraggableFloatingPanel(Builder builder, platform::ui::WindowStyle style)
    : m_window(std::move(style), std::move(builder)) {
    m_window.pointerFilter = [this](const PointerEvent& event) { return handlePointer(event); };
    m_window.onEscapePressed = [this] { cancelOperation(); };
    m_window.onFocusChanged = [this](bool focused) {
        if (!focused) {
            resignKey();
        }
    };
}

platform::Point DovuDraggableFloatingPanel::pointer(const PointerEvent& event) const {
    return screenMouseLocationProvider ? screenMouseLocationProvider() : event.screenLocation;
}

PointerDisposition DovuDraggableFloatingPanel::handlePointer(const PointerEvent& event) {
    switch (event.phase) {
    case PointerEvent::Phase::pressed: {
        m_trackingPotentialDrag = false;
        m_didStartDragging = false;
        if (event.overDragTrackingView) {
            return PointerDisposition::deliver;
        }
        m_trackingPotentialDrag = true;
        m_dragStartScreenPoint = pointer(event);
        const platform::Rect frame = m_window.frame();
        m_dragStartWindowOrigin = {frame.x, frame.y};
        return PointerDisposition::deliver;
    }
    case PointerEvent::Phase::moved: {
        if (!m_trackingPotentialDrag) {
            return PointerDisposition::deliver;
        }
        const platform::Point now = pointer(event);
        const double dx = now.x - m_dragStartScreenPoint.x;
        const double dy = now.y - m_dragStartScreenPoint.y;
        if (!m_didStartDragging && std::hypot(dx, dy) < dragThreshold) {
            return PointerDisposition::deliver;
        }
        const bool began = !m_didStartDragging;
        m_didStartDragging = true;
        const platform::Rect frame = m_window.frame();
        m_window.setFrame({m_dragStartWindowOrigin.x + dx, m_dragStartWindowOrigin.y + dy, frame.width, frame.height});
        const platform::Rect moved = m_window.frame();
        if (began && onDragBegan) {
            onDragBegan(moved);
        }
        if (onDragMoved) {
            onDragMoved(moved);
        }
        return PointerDisposition::consume;
    }
    case PointerEvent::Phase::released:
        if (!m_didStartDragging) {
            m_trackingPotentialDrag = false;
            return PointerDisposition::deliver;
        }
        const platform::Rect frame = m_window.frame();
        m_trackingPotentialDrag = false;
        m_didStartDragging = false;
        // The views still get a release, but far away, so the control under the pointer does not
        // take the end of a drag for a click.
        if (onDragEnded) {
            onDragEnded({frame.x, frame.y});
        }
        return PointerDisposition::releaseOutside;
    }
    return PointerDisposition::deliver;
}

void DovuDraggableFloatingPanel::resetDragState(bool notifyCancelled) {
    const bool wasDragging = m_didStartDragging;
    m_trackingPotentialDrag = false;
    m_didStartDragging = false;
    if (notifyCancelled && wasDragging && onDragCancelled) {
        onDragCancelled();
    }
}

void DovuDraggableFloatingPanel::cancelOperation() {
    resetDragState(true);
    if (onEscapePressed) {
        onEscapePressed();
    }
}

void DovuDraggableFloatingPanel::resignKey() {
    resetDragState(true);
}

void DovuDraggableFloatingPanel::orderOut() {
    resetDragState(true);
    m_window.hide();
}

} // namespace dovu
