#include "Platform/UI/Qt/X11HoverCell.hpp"

#include "Platform/UI/Qt/QtX11Connection.hpp"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>
#include <optional>

namespace platform::ui {

namespace {

// The detail the window's crossing would have had without the cell, or none where the pointer
// only went between the window and the cell. Core and XInput details have the same values.
std::optional<std::uint8_t> detailWithoutCell(std::uint8_t detail) {
    switch (detail) {
    case XCB_NOTIFY_DETAIL_INFERIOR:
        return std::nullopt;
    case XCB_NOTIFY_DETAIL_VIRTUAL:
        return XCB_NOTIFY_DETAIL_ANCESTOR;
    case XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL:
        return XCB_NOTIFY_DETAIL_NONLINEAR;
    default:
        return detail;
    }
}

// The window's crossing made as it would have been without the cell (core and XInput alike);
// whether it is dropped instead.
template <typename Crossing>
bool dropsOrRewrites(Crossing& crossing) {
    const std::optional<std::uint8_t> detail = detailWithoutCell(crossing.detail);
    if (!detail) {
        return true;
    }
    crossing.detail = *detail;
    crossing.child = XCB_WINDOW_NONE;
    return false;
}

constexpr std::uint8_t firstWheelButton = 4;
constexpr std::uint8_t lastWheelButton = 7;
constexpr int notch = 120;

QPoint wheelTurn(std::uint8_t button) {
    switch (button) {
    case 4:
        return {0, notch};
    case 5:
        return {0, -notch};
    case 6:
        return {notch, 0};
    default:
        return {-notch, 0};
    }
}

} // namespace

class X11HoverCell::Filter final : public QAbstractNativeEventFilter {
public:
    Filter(X11HoverCell& owner, QWidget& window) : m_owner(owner), m_window(window), m_connection(qtX11Connection()) {}

    // The window the cell belongs to still stands: its widget ends after its members. Without
    // the application, the connection is gone with its windows.
    ~Filter() override {
        if (m_cell != 0 && QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
            xcb_destroy_window(m_connection, m_cell);
            xcb_flush(m_connection);
        }
    }

    bool isAvailable() const { return m_connection != nullptr; }
    bool isShown() const { return m_shown; }

    void show(const QRect& area) {
        if (m_connection == nullptr || (m_shown && area == m_area)) {
            return;
        }
        const auto parent = static_cast<xcb_window_t>(m_window.winId());
        if (m_cell == 0 || parent != m_parent) {
            create(parent);
        }
        const std::uint32_t geometry[] = {static_cast<std::uint32_t>(area.x()), static_cast<std::uint32_t>(area.y()),
                                          static_cast<std::uint32_t>(area.width()),
                                          static_cast<std::uint32_t>(area.height())};
        xcb_configure_window(
            m_connection, m_cell,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, geometry);
        if (!m_shown) {
            xcb_map_window(m_connection, m_cell);
        }
        xcb_flush(m_connection);
        m_area = area;
        m_shown = true;
    }

    void hide() {
        if (!m_shown) {
            return;
        }
        m_shown = false;
        xcb_unmap_window(m_connection, m_cell);
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY:
            return coreCrossing(*reinterpret_cast<xcb_enter_notify_event_t*>(event),
                                (event->response_type & 0x7F) == XCB_LEAVE_NOTIFY);
        case XCB_GE_GENERIC:
            return inputEvent(*reinterpret_cast<xcb_ge_generic_event_t*>(event));
        default:
            return false;
        }
    }

private:
    // A window made anew took its old cell with it.
    void create(xcb_window_t parent) {
        if (m_cell == 0) {
            const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &xcb_input_id);
            m_inputOpcode = input != nullptr && input->present ? input->major_opcode : 0;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        m_cell = xcb_generate_id(m_connection);
        m_parent = parent;
        m_shown = false;
        // Moves inside stop here; presses and wheels go on to the window.
        const std::uint32_t attributes[] = {XCB_EVENT_MASK_LEAVE_WINDOW, XCB_EVENT_MASK_POINTER_MOTION};
        xcb_create_window(m_connection, 0, m_cell, parent, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK | XCB_CW_DONT_PROPAGATE, attributes);
    }

    bool coreCrossing(xcb_enter_notify_event_t& crossing, bool leaves) {
        if (m_cell == 0) {
            return false;
        }
        if (crossing.event == m_cell) {
            // A grab's crossings leave the pointer where it was.
            if (leaves && crossing.mode == XCB_NOTIFY_MODE_NORMAL && m_shown && m_owner.onLeft) {
                m_owner.onLeft(m_area.topLeft() + QPoint(crossing.event_x, crossing.event_y));
            }
            return true;
        }
        return crossing.event == m_parent && dropsOrRewrites(crossing);
    }

    bool inputEvent(xcb_ge_generic_event_t& event) {
        if (m_cell == 0 || m_inputOpcode == 0 || event.extension != m_inputOpcode) {
            return false;
        }
        if (event.event_type == XCB_INPUT_ENTER || event.event_type == XCB_INPUT_LEAVE) {
            auto& crossing = reinterpret_cast<xcb_input_enter_event_t&>(event);
            return crossing.event == m_parent && dropsOrRewrites(crossing);
        }
        if (event.event_type == XCB_INPUT_BUTTON_PRESS) {
            const auto& press = reinterpret_cast<const xcb_input_button_press_event_t&>(event);
            // A smooth wheel's turns are moves, which the cell kept back: the toolkit passes over
            // the buttons emulated from them.
            const bool emulatedWheel = press.detail >= firstWheelButton && press.detail <= lastWheelButton &&
                                       (press.flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED) != 0;
            if (press.event == m_parent && press.child == m_cell && emulatedWheel && m_owner.onWheel) {
                m_owner.onWheel(wheelTurn(static_cast<std::uint8_t>(press.detail)),
                                QPoint(press.event_x >> 16, press.event_y >> 16));
            }
        }
        return false;
    }

    X11HoverCell& m_owner;
    QWidget& m_window;
    xcb_connection_t* m_connection;
    std::uint8_t m_inputOpcode = 0;
    xcb_window_t m_cell = 0;
    xcb_window_t m_parent = 0;
    QRect m_area;
    bool m_shown = false;
};

X11HoverCell::X11HoverCell(QWidget& window) : m_filter(std::make_unique<Filter>(*this, window)) {}

X11HoverCell::~X11HoverCell() = default;

bool X11HoverCell::isAvailable() const {
    return m_filter->isAvailable();
}

void X11HoverCell::show(const QRect& area) {
    m_filter->show(area);
}

void X11HoverCell::hide() {
    m_filter->hide();
}

bool X11HoverCell::isShown() const {
    return m_filter->isShown();
}

} // namespace platform::ui
