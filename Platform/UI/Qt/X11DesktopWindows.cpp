#include "Platform/UI/Qt/X11DesktopWindows.hpp"

#include "Platform/UI/Qt/XcbEventConnection.hpp"
#include "Platform/UI/Qt/XcbQueryConnection.hpp"
#include "Platform/UI/Qt/XcbReply.hpp"
#include "Platform/UI/Windowing/ScreenPixels.hpp"

#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <unistd.h>
#include <utility>

namespace platform::ui {
namespace {

// EWMH's "on every workspace".
constexpr std::uint32_t allWorkspaces = 0xFFFFFFFF;

enum Atom : std::size_t {
    clientList,
    clientListStacking,
    activeWindow,
    currentDesktop,
    wmDesktop,
    wmState,
    wmStateHidden,
    wmWindowType,
    typeDesktop,
    typeDock,
    typeNotification,
    wmPid,
    atomCount,
};
constexpr std::array<const char*, atomCount> atomNames{"_NET_CLIENT_LIST",
                                                       "_NET_CLIENT_LIST_STACKING",
                                                       "_NET_ACTIVE_WINDOW",
                                                       "_NET_CURRENT_DESKTOP",
                                                       "_NET_WM_DESKTOP",
                                                       "_NET_WM_STATE",
                                                       "_NET_WM_STATE_HIDDEN",
                                                       "_NET_WM_WINDOW_TYPE",
                                                       "_NET_WM_WINDOW_TYPE_DESKTOP",
                                                       "_NET_WM_WINDOW_TYPE_DOCK",
                                                       "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                                                       "_NET_WM_PID"};

using Atoms = std::array<xcb_atom_t, atomCount>;

std::optional<Atoms> internAtoms(xcb_connection_t* connection) {
    std::array<xcb_intern_atom_cookie_t, atomCount> cookies{};
    for (std::size_t index = 0; index < atomCount; ++index) {
        cookies[index] = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(atomNames[index])), atomNames[index]);
    }
    Atoms atoms{};
    bool complete = true;
    for (std::size_t index = 0; index < atomCount; ++index) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[index], nullptr));
        complete = complete && reply != nullptr;
        atoms[index] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return complete ? std::optional(atoms) : std::nullopt;
}

// 32-bit values of a property, empty when it is absent or of another format.
std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_get_property_cookie_t request(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type, std::uint32_t length = 64) {
    return xcb_get_property(connection, 0, window, property, type, 0, length);
}

bool holds(const std::vector<std::uint32_t>& list, xcb_atom_t atom) {
    return std::find(list.begin(), list.end(), atom) != list.end();
}

// Stands in when no X server answers: nothing is full screen and nothing changes.
class NoDesktopWindows final : public DesktopWindows {
public:
    bool hasFullScreenWindow(const ScreenDescription&) override { return false; }
    Subscription onActiveWorkspaceChanged(std::function<void()> observer) override {
        return m_never.subscribe(std::move(observer));
    }
    Subscription onActiveWindowChanged(std::function<void()> observer) override {
        return m_never.subscribe(std::move(observer));
    }
    Subscription onWindowsChanged(std::function<void()> observer) override {
        return m_never.subscribe(std::move(observer));
    }

private:
    ChangeSignal m_never;
};

} // namespace

// Two shared connections: queries wait for replies on the query connection, and notices
// arrive on the watchers' one, so a query never swallows a notice that the socket notifier
// would then miss.
class X11DesktopWindows::Connections {
public:
    std::shared_ptr<XcbQueryConnection> query;
    std::shared_ptr<XcbEventConnection> events;
    Subscription reading;
    xcb_window_t root = 0;
    Atoms atoms{};
    // Gathers the notices of one change (a state, then a new frame) into one.
    std::unique_ptr<QTimer> windowsChangedSoon;
    // The listed windows whose own properties are watched.
    std::set<xcb_window_t> watchedClients;
    // What the notices of the current reading told.
    bool windowsChanged = false;
    bool clientsChanged = false;
};

std::unique_ptr<DesktopWindows> X11DesktopWindows::open(const std::string& display) {
    auto connections = std::make_unique<Connections>();
    connections->query = XcbQueryConnection::of(display);
    connections->events = connections->query != nullptr ? XcbEventConnection::of(display) : nullptr;
    if (connections->events == nullptr) {
        return std::make_unique<NoDesktopWindows>();
    }
    connections->root = connections->query->root();
    auto atoms = internAtoms(connections->query->get());
    if (!atoms) {
        return std::make_unique<NoDesktopWindows>();
    }
    connections->atoms = *atoms;
    // A mask of this connection's own: Qt's selection on the root stays as it is. The root's
    // children are the top-level windows (or, under a window manager, their frames).
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_connection_t* events = connections->events->get();
    xcb_change_window_attributes(events, connections->events->root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(events);
    return std::unique_ptr<DesktopWindows>(new X11DesktopWindows(std::move(connections)));
}

X11DesktopWindows::X11DesktopWindows(std::unique_ptr<Connections> connections) : m_connections(std::move(connections)) {
    m_connections->windowsChangedSoon = std::make_unique<QTimer>();
    m_connections->windowsChangedSoon->setSingleShot(true);
    m_connections->windowsChangedSoon->setInterval(noticeInterval);
    QObject::connect(m_connections->windowsChangedSoon.get(), &QTimer::timeout, m_connections->windowsChangedSoon.get(),
                     [this] { m_windowsChanged.notify(); });
    m_connections->reading =
        m_connections->events->addReader({.take = [this](const xcb_generic_event_t& event) { takeNotice(event); },
                                          .readingEnded = [this] { noticesRead(); }});
    watchClients();
    // What came while the watch was set up waits in the queue already.
    m_connections->events->read();
}

X11DesktopWindows::~X11DesktopWindows() {
    // The connection may stay open for other watchers: it stops hearing the desktop.
    const std::uint32_t none = 0;
    xcb_connection_t* events = m_connections->events->get();
    xcb_change_window_attributes(events, m_connections->events->root(), XCB_CW_EVENT_MASK, &none);
    for (const xcb_window_t window : m_connections->watchedClients) {
        xcb_change_window_attributes(events, window, XCB_CW_EVENT_MASK, &none);
    }
    xcb_flush(events);
}

void X11DesktopWindows::noticesRead() {
    // Watching new clients sends on the notices' connection; the connection reads again what
    // that brought into its queue.
    if (std::exchange(m_connections->clientsChanged, false)) {
        watchClients();
    }
    if (std::exchange(m_connections->windowsChanged, false) && !m_connections->windowsChangedSoon->isActive()) {
        m_connections->windowsChangedSoon->start();
    }
}

void X11DesktopWindows::takeNotice(const xcb_generic_event_t& event) {
    const Atoms& atoms = m_connections->atoms;
    bool& windowsChanged = m_connections->windowsChanged;
    bool& clientsChanged = m_connections->clientsChanged;
    switch (event.response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(&event);
        if (notice->window != m_connections->root) {
            // A listed window's own state or workspace; its title and the like do not matter.
            windowsChanged = windowsChanged || notice->atom == atoms[wmState] || notice->atom == atoms[wmDesktop];
        } else if (notice->atom == atoms[currentDesktop]) {
            m_workspaceChanged.notify();
            windowsChanged = true;
        } else if (notice->atom == atoms[activeWindow]) {
            m_activeWindowChanged.notify();
            windowsChanged = true;
        } else if (notice->atom == atoms[clientList] || notice->atom == atoms[clientListStacking]) {
            clientsChanged = true;
            windowsChanged = true;
        }
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        windowsChanged = true;
        break;
    default:
        break;
    }
}

void X11DesktopWindows::watchClients() {
    xcb_connection_t* connection = m_connections->query->get();
    if (xcb_connection_has_error(connection) != 0) {
        return;
    }
    const auto listed = values(
        connection, request(connection, m_connections->root, m_connections->atoms[clientList], XCB_ATOM_WINDOW, 4096));
    std::set<xcb_window_t> clients(listed.begin(), listed.end());
    // A window that went away needs no unwatching; one that is gone already answers with an
    // error that the notice reader skips.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (const xcb_window_t window : clients) {
        if (!m_connections->watchedClients.contains(window)) {
            xcb_change_window_attributes(m_connections->events->get(), window, XCB_CW_EVENT_MASK, &mask);
        }
    }
    xcb_flush(m_connections->events->get());
    m_connections->watchedClients = std::move(clients);
}

std::vector<DesktopWindow> X11DesktopWindows::windows(const ScreenDescription& screen) {
    xcb_connection_t* connection = m_connections->query->get();
    const xcb_window_t root = m_connections->root;
    const Atoms& atoms = m_connections->atoms;
    if (xcb_connection_has_error(connection) != 0) {
        return {};
    }

    auto stackingCookie = request(connection, root, atoms[clientListStacking], XCB_ATOM_WINDOW, 4096);
    auto desktopCookie = request(connection, root, atoms[currentDesktop], XCB_ATOM_CARDINAL, 1);
    std::vector<std::uint32_t> windowIds = values(connection, stackingCookie);
    const auto current = values(connection, desktopCookie);
    if (windowIds.empty()) {
        // No window manager keeps a client list: the root's children are the top-level windows.
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            windowIds.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }

    struct Requests {
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
        xcb_get_property_cookie_t state, type, pid, desktop;
    };
    std::vector<Requests> pending;
    pending.reserve(windowIds.size());
    for (const xcb_window_t window : windowIds) {
        pending.push_back({window, xcb_get_window_attributes(connection, window), xcb_get_geometry(connection, window),
                           xcb_translate_coordinates(connection, window, root, 0, 0),
                           request(connection, window, atoms[wmState], XCB_ATOM_ATOM),
                           request(connection, window, atoms[wmWindowType], XCB_ATOM_ATOM),
                           request(connection, window, atoms[wmPid], XCB_ATOM_CARDINAL, 1),
                           request(connection, window, atoms[wmDesktop], XCB_ATOM_CARDINAL, 1)});
    }

    const auto ownPid = std::uint32_t(::getpid());
    std::vector<DesktopWindow> result;
    for (const auto& requests : pending) {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, requests.attributes, nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, requests.geometry, nullptr));
        XcbReply<xcb_translate_coordinates_reply_t> position(
            xcb_translate_coordinates_reply(connection, requests.position, nullptr));
        const auto state = values(connection, requests.state);
        const auto types = values(connection, requests.type);
        const auto pid = values(connection, requests.pid);
        const auto desktop = values(connection, requests.desktop);
        if (!attributes || !geometry || !position) {
            continue; // Gone while we asked.
        }
        DesktopWindow window;
        window.frame = rectFromDevicePixels(
            {double(position->dst_x), double(position->dst_y), double(geometry->width), double(geometry->height)},
            screen);
        window.ownedByThisProcess = !pid.empty() && pid.front() == ownPid;
        window.isDesktopElement =
            holds(types, atoms[typeDesktop]) || holds(types, atoms[typeDock]) || holds(types, atoms[typeNotification]);
        const bool elsewhere = !desktop.empty() && !current.empty() && desktop.front() != allWorkspaces &&
                               desktop.front() != current.front();
        window.isHidden =
            attributes->map_state != XCB_MAP_STATE_VIEWABLE || holds(state, atoms[wmStateHidden]) || elsewhere;
        result.push_back(window);
    }
    return result;
}

bool X11DesktopWindows::hasFullScreenWindow(const ScreenDescription& screen) {
    return coversScreen(windows(screen), screen);
}

Subscription X11DesktopWindows::onActiveWorkspaceChanged(std::function<void()> observer) {
    return m_workspaceChanged.subscribe(std::move(observer));
}

Subscription X11DesktopWindows::onActiveWindowChanged(std::function<void()> observer) {
    return m_activeWindowChanged.subscribe(std::move(observer));
}

Subscription X11DesktopWindows::onWindowsChanged(std::function<void()> observer) {
    return m_windowsChanged.subscribe(std::move(observer));
}

} // namespace platform::ui
