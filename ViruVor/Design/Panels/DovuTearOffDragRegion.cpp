#include "ViruVor/Design/Panels/DovuTearOffDragRegion.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"

#include <cmath>

namespace dovu {

void DovuTearOffTracker::pressed(platform::Point screenPoint) {
    m_isTracking = true;
    m_isOutsideHost = false;
    m_startScreenPoint = screenPoint;
}

void DovuTearOffTracker::dragged(platform::Point screenPoint, const platform::Rect& windowFrame) {
    if (!m_isTracking ||
        std::hypot(screenPoint.x - m_startScreenPoint.x, screenPoint.y - m_startScreenPoint.y) < startDistance) {
        return;
    }
    const platform::Rect host{windowFrame.x - windowMargin, windowFrame.y - windowMargin,
                              windowFrame.width + 2 * windowMargin, windowFrame.height + 2 * windowMargin};
    const bool outside = !host.contains(screenPoint);
    if (outside != m_isOutsideHost) {
        m_isOutsideHost = outside;
        if (onTearOffStateChanged) {
            onTearOffStateChanged(outside);
        }
    }
}

void DovuTearOffTracker::released(platform::Point screenPoint) {
    if (!m_isTracking) {
        return;
    }
    const bool wasOutside = m_isOutsideHost;
    cleanup();
    if (wasOutside && onTearOffDropped) {
        onTearOffDropped(screenPoint);
    }
}

void DovuTearOffTracker::cleanup() {
    m_isTracking = false;
    if (m_isOutsideHost) {
        m_isOutsideHost = false;
        if (onTearOffStateChanged) {
            onTearOffStateChanged(false);
        }
    }
}

platform::ui::View DovuTearOffDragRegion::body() const {
    tracker->onTearOffStateChanged = onTearOffStateChanged;
    tracker->onTearOffDropped = onTearOffDropped;
    auto state = tracker;
    auto pointer = screenPointer;
    auto frame = windowFrame;
    const auto where = [pointer] { return pointer ? pointer() : platform::Point{}; };
    return platform::ui::View(platform::ui::Color::clear)
        .contentShape(platform::ui::Rectangle())
        .onDrag(platform::ui::DragGesture{
            .minimumDistance = 0,
            .onChanged =
                [state, where, frame](const platform::ui::DragValue&) {
                    if (!state->isTracking()) {
                        state->pressed(where());
                    } else {
                        state->dragged(where(), frame ? frame() : platform::Rect{});
                    }
                },
            .onEnded = [state, where](const platform::ui::DragValue&) { state->released(where()); },
        });
}

} // namespace dovu
