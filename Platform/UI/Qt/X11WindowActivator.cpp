#include "Platform/UI/Qt/X11WindowActivator.hpp"

#include "Platform/UI/Qt/XcbQueryConnection.hpp"
#include "Platform/UI/Qt/XcbReply.hpp"

#include <xcb/xcb.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::ui {

namespace {

// The source of a _NET_ACTIVE_WINDOW request: a pager, that is, the user's own choice.
constexpr std::uint32_t sourcePager = 2;

} // namespace

class X11WindowActivator::Connection {
public:
    explicit Connection(const std::string& display) : m_query(XcbQueryConnection::of(display)) {
        if (m_query == nullptr || xcb_connection_has_error(m_query->get()) != 0) {
            return;
        }
        m_connection = m_query->get();
        m_root = m_query->root();
        const std::array<const char*, 3> names{"_NET_CLIENT_LIST_STACKING", "_NET_WM_PID", "_NET_ACTIVE_WINDOW"};
        std::array<xcb_intern_atom_cookie_t, 3> cookies{};
        for (std::size_t index = 0; index < names.size(); ++index) {
            cookies[index] = xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(names[index])), names[index]);
        }
        for (std::size_t index = 0; index < names.size(); ++index) {
            XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[index], nullptr));
            if (!reply) {
                return;
            }
            m_atoms[index] = reply->atom;
        }
        m_usable = true;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool usable() const { return m_usable; }

    // The topmost client window of the process.
    std::optional<xcb_window_t> topmostWindowOf(int processId) const {
        const auto clients = windowList(m_root, m_atoms[stacking]);
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(clients.size());
        for (const xcb_window_t window : clients) {
            cookies.push_back(xcb_get_property(m_connection, 0, window, m_atoms[pid], XCB_ATOM_CARDINAL, 0, 1));
        }
        std::optional<xcb_window_t> topmost;
        // The stacking list runs from bottom to top: the last match is the topmost window.
        for (std::size_t index = 0; index < clients.size(); ++index) {
            XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookies[index], nullptr));
            if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
                *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) ==
                    static_cast<std::uint32_t>(processId)) {
                topmost = clients[index];
            }
        }
        return topmost;
    }

    void requestActivation(xcb_window_t window) const {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_atoms[active];
        message.data.data32[0] = sourcePager;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        // The connection may close next: a round trip first makes sure the server has the request.
        XcbReply<xcb_get_input_focus_reply_t> synced(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    enum Atom : std::size_t { stacking, pid, active };

    std::vector<xcb_window_t> windowList(xcb_window_t window, xcb_atom_t property) const {
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_WINDOW, 0, 65536), nullptr));
        if (!reply || reply->format != 32) {
            return {};
        }
        const auto* first = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        return {first, first + xcb_get_property_value_length(reply.get()) / 4};
    }

    std::shared_ptr<XcbQueryConnection> m_query;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, 3> m_atoms{};
    bool m_usable = false;
};

X11WindowActivator::X11WindowActivator(std::string display) : m_display(std::move(display)) {}

X11WindowActivator::~X11WindowActivator() = default;

bool X11WindowActivator::activateWindowOf(int processId) {
    if (processId <= 0) {
        return false;
    }
    const Connection connection(m_display);
    if (!connection.usable()) {
        return false;
    }
    const auto window = connection.topmostWindowOf(processId);
    if (!window) {
        return false;
    }
    connection.requestActivation(*window);
    return true;
}

} // namespace platform::ui
