#include "Platform/UI/Qt/X11WindowVisibility.hpp"

#include "Platform/UI/Qt/QtX11Connection.hpp"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::ui {

namespace {

// Qt selects no visibility notices for ordinary windows: they are added to the events it takes.
bool selectVisibilityNotices(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    if (attributes == nullptr) {
        return false;
    }
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return true;
}

} // namespace

class X11WindowVisibility::Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(std::function<void(bool)> onChange) : m_onChange(std::move(onChange)) {}
    ~Filter() override {
        if (m_installed && QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    void watch(QWindow& window) {
        xcb_connection_t* connection = qtX11Connection();
        if (connection == nullptr) {
            return;
        }
        const auto id = static_cast<xcb_window_t>(window.winId());
        if (!selectVisibilityNotices(connection, id)) {
            return;
        }
        m_window = id;
        if (!m_installed) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            m_installed = true;
        }
        report(false);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_VISIBILITY_NOTIFY) {
            return false;
        }
        const auto* notice = static_cast<const xcb_visibility_notify_event_t*>(message);
        if (notice->window == m_window) {
            report(notice->state == XCB_VISIBILITY_FULLY_OBSCURED);
        }
        return false;
    }

    bool covered = false;

private:
    void report(bool nowCovered) {
        if (nowCovered == covered) {
            return;
        }
        covered = nowCovered;
        if (m_onChange) {
            m_onChange(covered);
        }
    }

    std::function<void(bool)> m_onChange;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    bool m_installed = false;
};

X11WindowVisibility::X11WindowVisibility(std::function<void(bool covered)> onChange)
    : m_filter(std::make_unique<Filter>(std::move(onChange))) {}

X11WindowVisibility::~X11WindowVisibility() = default;

void X11WindowVisibility::watch(QWindow& window) {
    m_filter->watch(window);
}

bool X11WindowVisibility::isCovered() const {
    return m_filter->covered;
}

} // namespace platform::ui
