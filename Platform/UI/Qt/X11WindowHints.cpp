#include "Platform/UI/Qt/X11WindowHints.hpp"

#include "Platform/UI/Qt/QtX11Connection.hpp"

#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace platform::ui {

namespace {

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
constexpr std::uint32_t stateAdd = 1;
constexpr std::uint32_t sourceApplication = 1;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

struct OverlayAtoms {
    xcb_atom_t desktop;
    xcb_atom_t state;
    std::array<xcb_atom_t, 3> states;
};

OverlayAtoms overlayAtoms(xcb_connection_t* connection) {
    return {atom(connection, "_NET_WM_DESKTOP"),
            atom(connection, "_NET_WM_STATE"),
            {atom(connection, "_NET_WM_STATE_STICKY"), atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
             atom(connection, "_NET_WM_STATE_SKIP_PAGER")}};
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t index = 0; index < data.size(); ++index) {
        message.data.data32[index] = data[index];
    }
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// Rewrites the unmapped window's _NET_WM_STATE as it stands with `added` in and `removed` out,
// each atom once, however often the window is shown again.
void updateStateOfUnmappedWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state,
                                 std::span<const xcb_atom_t> added, std::span<const xcb_atom_t> removed) {
    std::vector<xcb_atom_t> atoms;
    const auto cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* current = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms.assign(current, current + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        }
        std::free(reply);
    }
    const auto contains = [](std::span<const xcb_atom_t> list, xcb_atom_t atom) {
        return std::find(list.begin(), list.end(), atom) != list.end();
    };
    std::vector<xcb_atom_t> kept;
    for (const xcb_atom_t atom : atoms) {
        if (!contains(removed, atom) && !contains(kept, atom)) {
            kept.push_back(atom);
        }
    }
    for (const xcb_atom_t atom : added) {
        if (!contains(kept, atom)) {
            kept.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(kept.size()), kept.data());
}

} // namespace

void prepareOverlayWindow(QWindow& window) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const OverlayAtoms atoms = overlayAtoms(connection);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    updateStateOfUnmappedWindow(connection, id, atoms.state, atoms.states, {});
    xcb_flush(connection);
}

void raiseOverlayWindow(QWindow& window) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const OverlayAtoms atoms = overlayAtoms(connection);
    sendToRoot(connection, id, atoms.desktop, {allDesktops, sourceApplication, 0, 0, 0});
    sendToRoot(connection, id, atoms.state, {stateAdd, atoms.states[0], atoms.states[1], sourceApplication, 0});
    sendToRoot(connection, id, atoms.state, {stateAdd, atoms.states[2], 0, sourceApplication, 0});
    xcb_flush(connection);
}

void setSkipsTaskBar(QWindow& window, bool skip) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (!window.isVisible()) {
        const std::span<const xcb_atom_t> changed(&skipTaskBar, 1);
        updateStateOfUnmappedWindow(connection, id, state, skip ? changed : std::span<const xcb_atom_t>{},
                                    skip ? std::span<const xcb_atom_t>{} : changed);
    } else {
        constexpr std::uint32_t stateRemove = 0;
        sendToRoot(connection, id, state, {skip ? stateAdd : stateRemove, skipTaskBar, 0, sourceApplication, 0});
    }
    xcb_flush(connection);
}

void takeInputFocus(QWindow& window) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        return;
    }
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace platform::ui
