#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

namespace platform::ui {

// One connection to an X display on which the watchers of the UI thread hear the server's
// events, read when its socket has data (a QSocketNotifier: needs a running Qt event loop).
// Each reader is handed every event of a reading and then told that the reading ended. Waiting
// for a reply here would take events out of the socket's sight: ask on XcbQueryConnection.
class XcbEventConnection {
public:
    struct Reader {
        std::function<void(const xcb_generic_event_t&)> take;
        std::function<void()> readingEnded;
    };

    // The connection to `display` (the DISPLAY variable when empty), opened by the first to
    // ask and closed when the last one lets it go; none when the display does not answer.
    static std::shared_ptr<XcbEventConnection> of(const std::string& display);

    ~XcbEventConnection();
    XcbEventConnection(const XcbEventConnection&) = delete;
    XcbEventConnection& operator=(const XcbEventConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    int screenNumber() const { return m_screenNumber; }
    // The root window of screenNumber().
    xcb_window_t root() const { return m_root; }

    // The reader hears events until the subscription goes, which must be before the connection.
    Subscription addReader(Reader reader);
    // Reads what there is now.
    void read();
    // Reads on the event loop's next turn: sending also reads what the server sent meanwhile
    // into the connection's queue, out of the socket notifier's sight.
    void readSoon();

private:
    XcbEventConnection(xcb_connection_t* connection, int screenNumber, xcb_window_t root);
    void tellReaders(const std::function<void(const Reader&)>& tell);

    xcb_connection_t* m_connection;
    int m_screenNumber;
    xcb_window_t m_root;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, Reader> m_readers;
    int m_nextReader = 0;
};

} // namespace platform::ui
