#include "DovuNotchApp/Controllers/QtNotchOverlayPanel.hpp"

namespace notch {

using platform::ui::HostingWindow;
using platform::ui::WindowKind;
using platform::ui::WindowStyle;

QtNotchOverlayPanel::QtNotchOverlayPanel(const platform::Rect& frame, HostingWindow::Builder content) {
    // The root's hover reports the pointer crossing the panel's edges.
    auto builder = [this, content = std::move(content)] {
        return content().onHover([this](bool) { m_container.pointerCrossedEdge(); });
    };
    m_window = std::make_unique<HostingWindow>(WindowStyle{WindowKind::overlayPanel, windowTitle, {}}, builder);
    m_window->setFrame(frame);
    m_window->onEscapePressed = [this] {
        if (onEscapePressed) {
            onEscapePressed();
        }
    };
    m_window->onDragEntered = [this](const auto&) { m_container.draggingEntered(); };
    // Qt ends a drag that leaves with the leave itself.
    m_window->onDragExited = [this] {
        m_container.draggingExited();
        m_container.draggingEnded();
    };
    m_window->onFilesDropped = [this](const auto& files) {
        m_container.performDragOperation(files);
        m_container.draggingEnded();
    };
}

QtNotchOverlayPanel::~QtNotchOverlayPanel() = default;

bool QtNotchOverlayPanel::isVisible() const {
    return m_window->isVisible();
}

platform::Rect QtNotchOverlayPanel::frame() const {
    return m_window->frame();
}

void QtNotchOverlayPanel::setFrame(const platform::Rect& frame) {
    m_window->setFrame(frame);
}

void QtNotchOverlayPanel::setSizeLimits(platform::Size minimum, platform::Size maximum) {
    m_window->setSizeLimits(minimum, maximum);
}

void QtNotchOverlayPanel::animateFrame(const platform::Rect& target, double seconds, platform::ui::TimingCurve curve) {
    m_window->animateFrame(target, seconds, curve);
}

void QtNotchOverlayPanel::orderFront() {
    m_window->show();
}

void QtNotchOverlayPanel::orderOut() {
    m_window->hide();
}

void QtNotchOverlayPanel::makeKeyAndOrderFront() {
    m_window->show();
    m_window->activate();
}

void QtNotchOverlayPanel::invalidate() {
    m_window->invalidate();
}

} // namespace notch
