#include "DovuNotchApp/Controllers/QtNotchOverlayPanel.hpp"

#include "Platform/UI/Qt/X11WindowHints.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

#include <utility>

namespace notch {

using platform::ui::HostingWindow;
using platform::ui::WindowKind;
using platform::ui::WindowStyle;

// The native window's own crossings, focus and placement as the window system reports them
// (its widget also hears of every frame asked for). Crossings also where the pointer was put
// without moving: a warp lands on the pixel it left, and Qt reports no move there.
class QtNotchOverlayPanel::WindowWatch final : public QObject {
public:
    WindowWatch(QtNotchOverlayPanel& panel, QWindow& window) : m_panel(panel), m_window(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::Enter || type == QEvent::Leave) {
            m_panel.m_container.pointerCrossedEdge(type == QEvent::Enter);
        } else if (type == QEvent::FocusOut && QGuiApplication::focusWindow() == nullptr && m_panel.onFocusLeftApp) {
            m_panel.onFocusLeftApp();
        } else if ((type == QEvent::Move || type == QEvent::Resize) && m_window.isExposed()) {
            reportPlacement();
        } else if (type == QEvent::Expose) {
            // Until the window is shown, a report may carry a position the server has not given
            // it yet (0,0 while the window manager still places it): its showing tells.
            const bool wasExposed = std::exchange(m_exposed, m_window.isExposed());
            if (m_exposed && !wasExposed) {
                reportPlacement();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void reportPlacement() {
        const QRect placed = m_window.geometry();
        m_panel.m_placedFrame =
            platform::Rect{double(placed.x()), double(placed.y()), double(placed.width()), double(placed.height())};
        if (m_panel.onPlaced) {
            m_panel.onPlaced();
        }
    }

    QtNotchOverlayPanel& m_panel;
    QWindow& m_window;
    bool m_exposed = false;
};

QtNotchOverlayPanel::QtNotchOverlayPanel(const platform::Rect& frame, HostingWindow::Builder content) {
    m_window =
        std::make_unique<HostingWindow>(WindowStyle{WindowKind::overlayPanel, windowTitle, {}}, std::move(content));
    m_windowWatch = std::make_unique<WindowWatch>(*this, *m_window->qtWindow());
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

platform::Rect QtNotchOverlayPanel::placedFrame() const {
    return m_placedFrame.value_or(m_window->frame());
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
    QWindow& window = *m_window->qtWindow();
    if (askDesktopForFocus && askDesktopForFocus(static_cast<std::uint32_t>(window.winId()))) {
        // The desktop's focus is the window's now; the X focus goes with it only where the window
        // manager saw the window take input, and it may have offered it while the hints still said
        // otherwise (or already had, the pointer resting on it).
        platform::ui::takeInputFocus(window);
    }
}

void QtNotchOverlayPanel::resignFocus() {
    m_window->declineFocus();
}

void QtNotchOverlayPanel::invalidate() {
    m_window->invalidate();
}

} // namespace notch
