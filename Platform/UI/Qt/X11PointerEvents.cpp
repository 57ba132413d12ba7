#include "Platform/UI/Qt/X11PointerEvents.hpp"

#include "Platform/UI/Qt/XcbEventConnection.hpp"
#include "Platform/UI/Qt/XcbQueryConnection.hpp"
#include "Platform/UI/Qt/XcbReply.hpp"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>
#include <utility>

namespace platform::ui {
namespace {

// X button numbers; 2 is the middle button, 4 to 7 the wheel.
constexpr std::uint32_t leftButton = 1;
constexpr std::uint32_t rightButton = 3;

} // namespace

// Two shared connections: events arrive on the watchers' one; the pointer is asked on the
// query connection, whose replies wake only the thread that waits for them (not Qt's reader of
// its own connection) and never hold back an event that the socket notifier would then miss.
class X11PointerEvents::Connection {
public:
    std::shared_ptr<XcbEventConnection> events;
    std::shared_ptr<XcbQueryConnection> query;
    std::uint8_t inputOpcode = 0;
    Subscription reading;
};

std::unique_ptr<X11PointerEvents> X11PointerEvents::open(const std::string& display) {
    auto connection = std::make_unique<Connection>();
    connection->events = XcbEventConnection::of(display);
    connection->query = XcbQueryConnection::of(display);
    if (connection->events == nullptr || connection->query == nullptr) {
        return nullptr;
    }
    xcb_connection_t* c = connection->events->get();
    // Waiting for the replies below may queue other watchers' events.
    connection->events->readSoon();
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
    return std::unique_ptr<X11PointerEvents>(new X11PointerEvents(std::move(connection)));
}

X11PointerEvents::X11PointerEvents(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {
    m_connection->reading = m_connection->events->addReader(
        {.take = [this](const xcb_generic_event_t& event) { take(event); }, .readingEnded = [this] { report(); }});
}

X11PointerEvents::~X11PointerEvents() {
    // The connection may stay open for other watchers: it stops hearing the pointer.
    if (m_watchesMotion || m_watchesPresses) {
        m_watchesMotion = false;
        m_watchesPresses = false;
        select();
    }
}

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
        xcb_query_pointer_reply(query, xcb_query_pointer(query, m_connection->query->root()), nullptr));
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
    xcb_connection_t* events = m_connection->events->get();
    xcb_input_xi_select_events(events, m_connection->events->root(), 1, &mask.head);
    xcb_flush(events);
    // A press that the sending brought into the queue is read on the loop's next turn.
    m_connection->events->readSoon();
}

void X11PointerEvents::take(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7F) != XCB_GE_GENERIC) {
        return;
    }
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (generic.extension != m_connection->inputOpcode) {
        return;
    }
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
    // Events still on their way after watching stopped are not reported.
    if (generic.event_type == XCB_INPUT_RAW_MOTION && m_watchesMotion) {
        m_movedAt = raw.time;
    } else if (generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS && m_watchesPresses &&
               (raw.detail == leftButton || raw.detail == rightButton)) {
        m_pressed = true;
    }
}

void X11PointerEvents::report() {
    const auto movedAt = std::exchange(m_movedAt, std::nullopt);
    const bool pressed = std::exchange(m_pressed, false);
    // The move first, so that a press is judged where the pointer went.
    if (movedAt && onMoved) {
        onMoved(m_age.of(*movedAt, EventAge::Clock::now()));
    }
    if (pressed && onButtonPressed) {
        onButtonPressed();
    }
}

} // namespace platform::ui
