#include "Platform/UI/Qt/XcbEventConnection.hpp"

#include "Platform/UI/Qt/XcbReply.hpp"
#include "Platform/UI/Qt/XcbScreen.hpp"

#include <QSocketNotifier>

#include <vector>

namespace platform::ui {

std::shared_ptr<XcbEventConnection> XcbEventConnection::of(const std::string& display) {
    // The UI thread's alone, as its socket notifier is.
    static std::map<std::string, std::weak_ptr<XcbEventConnection>> open;
    if (auto shared = open[display].lock()) {
        return shared;
    }
    const auto connected = connectToDisplay(display);
    if (!connected) {
        return nullptr;
    }
    std::shared_ptr<XcbEventConnection> shared(
        new XcbEventConnection(connected->connection, connected->screenNumber, connected->root));
    open[display] = shared;
    return shared;
}

XcbEventConnection::XcbEventConnection(xcb_connection_t* connection, int screenNumber, xcb_window_t root)
    : m_connection(connection), m_screenNumber(screenNumber), m_root(root),
      m_notifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read)) {
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { read(); });
}

XcbEventConnection::~XcbEventConnection() {
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

Subscription XcbEventConnection::addReader(Reader reader) {
    const int key = m_nextReader++;
    m_readers.emplace(key, std::move(reader));
    return Subscription([this, key] { m_readers.erase(key); });
}

void XcbEventConnection::read() {
    // A reader that sends at the end of a reading may bring further events into the queue:
    // read until a reading finds none.
    for (bool any = true; any;) {
        any = false;
        while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            any = true;
            tellReaders([&event](const Reader& reader) { reader.take(*event); });
        }
        if (any) {
            tellReaders([](const Reader& reader) { reader.readingEnded(); });
        }
    }
    if (xcb_connection_has_error(m_connection) != 0) {
        m_notifier->setEnabled(false);
    }
}

void XcbEventConnection::tellReaders(const std::function<void(const Reader&)>& tell) {
    // What a reader tells its observers may add or remove readers.
    std::vector<int> keys;
    keys.reserve(m_readers.size());
    for (const auto& entry : m_readers) {
        keys.push_back(entry.first);
    }
    for (const int key : keys) {
        if (const auto found = m_readers.find(key); found != m_readers.end()) {
            tell(found->second);
        }
    }
}

void XcbEventConnection::readSoon() {
    QMetaObject::invokeMethod(
        m_notifier.get(), [this] { read(); }, Qt::QueuedConnection);
}

} // namespace platform::ui
