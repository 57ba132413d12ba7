#pragma once

#include "Platform/UI/Qt/HostingWindow.hpp"

#include <functional>

namespace dovu {

// A floating panel that moves itself when its background is dragged, leaving drags on views that
// follow them themselves (sliders, scroll views, drag handlers) to those views. A press may
// become a drag once the pointer moved 4 points; a release after a drag reaches no button.
class DovuDraggableFloatingPanel {
public:
    using Builder = platform::ui::HostingWindow::Builder;

    explicit DovuDraggableFloatingPanel(Builder builder, platform::ui::WindowStyle style = {
                                                             .kind = platform::ui::WindowKind::floatingPanel});
    DovuDraggableFloatingPanel(const DovuDraggableFloatingPanel&) = delete;
    DovuDraggableFloatingPanel& operator=(const DovuDraggableFloatingPanel&) = delete;

    platform::ui::HostingWindow& window() { return m_window; }

    // Only the panel's own tracking moves it; asking for background moving changes nothing.
    bool isMovableByWindowBackground() const { return false; }
    void setMovableByWindowBackground(bool) {}

    // Escape: a drag in progress is cancelled, then onEscapePressed.
    void cancelOperation();
    // Losing focus and hiding cancel a drag in progress.
    void resignKey();
    void orderOut();

    // What the panel does with the left button before its views see it.
    platform::ui::PointerDisposition handlePointer(const platform::ui::PointerEvent& event);

    std::function<void()> onEscapePressed;
    // The threshold was crossed: the panel frame after its first move.
    std::function<void(const platform::Rect&)> onDragBegan;
    // The panel frame after each move, the first one included.
    std::function<void(const platform::Rect&)> onDragMoved;
    // The panel's origin when the button is released after a drag.
    std::function<void(const platform::Point&)> onDragEnded;
    std::function<void()> onDragCancelled;
    // The pointer in screen coordinates; replaceable in tests.
    std::function<platform::Point()> screenMouseLocationProvider;

    bool isTrackingPotentialDrag() const { return m_trackingPotentialDrag; }
    bool isDragging() const { return m_didStartDragging; }

    static constexpr double dragThreshold = 4;

private:
    void resetDragState(bool notifyCancelled);
    platform::Point pointer(const platform::ui::PointerEvent& event) const;

    platform::ui::HostingWindow m_window;
    bool m_trackingPotentialDrag = false;
    bool m_didStartDragging = false;
    platform::Point m_dragStartScreenPoint;
    platform::Point m_dragStartWindowOrigin;
};

} // namespace dovu
