#include "Platform/UI/Qt/X11CompositorWatch.hpp"

#include "Platform/UI/Qt/XcbEventConnection.hpp"
#include "Platform/UI/Qt/XcbQueryConnection.hpp"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::ui {

// Notices arrive on the watchers' shared connection; the owner is asked on the query one, so
// waiting for the answer takes no notice out of the socket notifier's sight.
class X11CompositorWatch::Connection {
public:
    explicit Connection(const std::string& display)
        : m_events(XcbEventConnection::of(display)), m_query(XcbQueryConnection::of(display)) {
        if (m_events == nullptr || m_query == nullptr) {
            return;
        }
        xcb_connection_t* events = m_events->get();
        // Waiting for the replies below may queue other watchers' events.
        m_events->readSoon();
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(events, &xcb_xfixes_id);
        if (extension == nullptr || !extension->present) {
            return;
        }
        m_firstEvent = extension->first_event;
        std::free(xcb_xfixes_query_version_reply(
            events, xcb_xfixes_query_version(events, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        const std::string name = "_NET_WM_CM_S" + std::to_string(m_events->screenNumber());
        auto* atom = xcb_intern_atom_reply(events, xcb_intern_atom(events, 0, std::uint16_t(name.size()), name.c_str()),
                                           nullptr);
        if (atom == nullptr) {
            return;
        }
        m_selection = atom->atom;
        std::free(atom);
        xcb_xfixes_select_selection_input(events, m_events->root(), m_selection, ownerChangeMask);
        xcb_flush(events);
        m_usable = true;
    }
    ~Connection() {
        // The connection may stay open for other watchers: it stops hearing the selection.
        if (m_usable) {
            xcb_xfixes_select_selection_input(m_events->get(), m_events->root(), m_selection, 0);
            xcb_flush(m_events->get());
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool usable() const { return m_usable; }
    XcbEventConnection& events() { return *m_events; }

    bool selectionHasOwner() const {
        xcb_connection_t* query = m_query->get();
        auto* reply = xcb_get_selection_owner_reply(query, xcb_get_selection_owner(query, m_selection), nullptr);
        const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }

    // Whether the event tells of a change of the selection's owner.
    bool isOwnerChange(const xcb_generic_event_t& event) const {
        return (event.response_type & 0x7f) == m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY &&
               reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event).selection == m_selection;
    }

private:
    static constexpr std::uint32_t ownerChangeMask = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                     XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                     XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;

    std::shared_ptr<XcbEventConnection> m_events;
    std::shared_ptr<XcbQueryConnection> m_query;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    std::uint8_t m_firstEvent = 0;
    bool m_usable = false;
};

X11CompositorWatch& X11CompositorWatch::shared() {
    // Only Qt's X11 platform draws through the X server this watches.
    static X11CompositorWatch watch(QGuiApplication::platformName() == QLatin1String("xcb")
                                        ? std::optional<std::string>(std::string())
                                        : std::nullopt);
    return watch;
}

X11CompositorWatch::X11CompositorWatch(const std::optional<std::string>& display) {
    if (!display) {
        return;
    }
    auto connection = std::make_unique<Connection>(*display);
    if (!connection->usable()) {
        return;
    }
    m_connection = std::move(connection);
    m_compositing = m_connection->selectionHasOwner();
    m_reading = m_connection->events().addReader(
        {.take = [this](const xcb_generic_event_t& event) { m_ownerChanged |= m_connection->isOwnerChange(event); },
         .readingEnded = [this] { readNotices(); }});
}

X11CompositorWatch::~X11CompositorWatch() = default;

void X11CompositorWatch::readNotices() {
    if (!std::exchange(m_ownerChanged, false)) {
        return;
    }
    const bool compositing = m_connection->selectionHasOwner();
    if (compositing != m_compositing) {
        m_compositing = compositing;
        m_changed.notify();
    }
}

} // namespace platform::ui
