#include "DovuNotchApp/Controllers/QtNotchOverlayPanel.hpp"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace notch {

using platform::ui::HostingWindow;
using platform::ui::WindowKind;
using platform::ui::WindowStyle;

// The window's own crossings as the window system reports them: also where the pointer was
// put without moving (a warp lands on the pixel it left, and Qt reports no move there).
class QtNotchOverlayPanel::CrossingWatch final : public QObject {
public:
    CrossingWatch(QWidget& window, NotchInteractiveContainerView& container) : m_container(container) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            m_container.pointerCrossedEdge(event->type() == QEvent::Enter);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    NotchInteractiveContainerView& m_container;
};

QtNotchOverlayPanel::QtNotchOverlayPanel(const platform::Rect& frame, HostingWindow::Builder content) {
    m_window =
        std::make_unique<HostingWindow>(WindowStyle{WindowKind::overlayPanel, windowTitle, {}}, std::move(content));
    m_crossingWatch = std::make_unique<CrossingWatch>(*m_window->qtWidget(), m_container);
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
