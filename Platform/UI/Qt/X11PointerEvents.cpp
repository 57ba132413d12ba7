#include "Platform/UI/Qt/X11PointerEvents.hpp"

#include "Platform/UI/Qt/XcbQueryConnection.hpp"
#include "Platform/UI/Qt/XcbReply.hpp"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>

namespace platform::ui {
namespace {

// X button numbers; 2 is the middle button, 4 to 7 the wheel.
constexpr std::uint32_t leftButton = 1;
constexpr std::uint32_t rightButton = 3;

} // namespace

// Two connections: events arrive on one of their own; the pointer is asked on the shared
// query connection, whose replies wake only the thread that waits for them (not Qt's reader of
// its own connection) and never hold back an event that the socket notifier would then miss.
class X11PointerEvents::Connection {
public:
    xcb_connection_t* connection = nullptr;
    std::shared_ptr<XcbQueryConnection> query;
    xcb_window_t root = 0;
    std::uint8_t inputOpcode = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection() {
        notifier.reset();
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
    }
};

std::unique_ptr<X11PointerEvents> X11PointerEvents::open(const std::string& display) {
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    const char* name = display.empty() ? nullptr : display.c_str();
    connection->connection = xcb_connect(name, &screenNumber);
    connection->query = XcbQueryConnection::of(display);
    xcb_connection_t* c = connection->connection;
    if (xcb_connection_has_error(c) != 0 || connection->query == nullptr) {
        return nullptr;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        return nullptr;
    }
    // 2.1 and later deliver raw events while another client holds a grab (an open menu).
    XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!version || version->major_version < 2) {
        return nullptr;
    }
    connection->inputOpcode = extension->major_opcode;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    connection->root = screens.data->root;
    return std::unique_ptr<X11PointerEvents>(new X11PointerEvents(std::move(connection)));
}

X11PointerEvents::X11PointerEvents(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {
    m_connection->notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection->connection), QSocketNotifier::Read);
    QObject::connect(m_connection->notifier.get(), &QSocketNotifier::activated, m_connection->notifier.get(),
                     [this] { readEvents(); });
}

X11PointerEvents::~X11PointerEvents() = default;

void X11PointerEvents::setWatchesMotion(bool watches) {
    if (watches != m_watchesMotion) {
        m_watchesMotion = watches;
        select();
    }
}

void X11PointerEvents::setWatchesPresses(bool watches) {
    if (watches != m_watchesPresses) {
        m_watchesPresses = watches;
        select();
    }
}

std::optional<Point> X11PointerEvents::position() {
    xcb_connection_t* query = m_connection->query->get();
    XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(query, xcb_query_pointer(query, m_connection->root), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return Point{double(reply->root_x), double(reply->root_y)};
}

void X11PointerEvents::select() {
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           (m_watchesMotion ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0U) |
               (m_watchesPresses ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0U)};
    xcb_input_xi_select_events(m_connection->connection, m_connection->root, 1, &mask.head);
    xcb_flush(m_connection->connection);
    // Sending also reads what the server sent meanwhile into the connection's queue, out of
    // the socket notifier's sight: a press waiting there is read on the loop's next turn.
    QMetaObject::invokeMethod(
        m_connection->notifier.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11PointerEvents::readEvents() {
    xcb_connection_t* c = m_connection->connection;
    std::optional<xcb_timestamp_t> movedAt;
    bool pressed = false;
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        if ((event->response_type & 0x7F) != XCB_GE_GENERIC) {
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        if (generic->extension != m_connection->inputOpcode) {
            continue;
        }
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event.get());
        // Events still on their way after watching stopped are not reported.
        if (generic->event_type == XCB_INPUT_RAW_MOTION && m_watchesMotion) {
            movedAt = raw->time;
        } else if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS && m_watchesPresses &&
                   (raw->detail == leftButton || raw->detail == rightButton)) {
            pressed = true;
        }
    }
    if (xcb_connection_has_error(c) != 0) {
        m_connection->notifier->setEnabled(false);
    }
    // The move first, so that a press is judged where the pointer went.
    if (movedAt && onMoved) {
        onMoved(m_age.of(*movedAt, EventAge::Clock::now()));
    }
    if (pressed && onButtonPressed) {
        onButtonPressed();
    }
}

} // namespace platform::ui
