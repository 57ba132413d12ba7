#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

namespace platform::ui {

// One connection to an X display for the requests whose replies the app waits for, shared by
// every watcher of that display. It selects no events, so waiting for a reply never takes an
// event out of a watcher's socket, and its replies wake only the thread that waits.
class XcbQueryConnection {
public:
    // The connection to `display` (the DISPLAY variable when empty), opened by the first to
    // ask and closed when the last one lets it go; none when the display does not answer.
    static std::shared_ptr<XcbQueryConnection> of(const std::string& display);

    ~XcbQueryConnection();
    XcbQueryConnection(const XcbQueryConnection&) = delete;
    XcbQueryConnection& operator=(const XcbQueryConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    // The root window of the display's default screen.
    xcb_window_t root() const { return m_root; }

private:
    XcbQueryConnection(xcb_connection_t* connection, xcb_window_t root);

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

} // namespace platform::ui
