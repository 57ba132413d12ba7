#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>

namespace platform::ui {

// The root window of the connection's screen `screenNumber` (as xcb_connect gives it); none
// when the server has no such screen.
inline xcb_window_t rootOfScreen(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A connection to `display` (the DISPLAY variable when empty) with its default screen.
struct XcbDisplay {
    xcb_connection_t* connection;
    int screenNumber;
    xcb_window_t root;
};

// None when the display does not answer or has no such screen.
inline std::optional<XcbDisplay> connectToDisplay(const std::string& display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    const xcb_window_t root = xcb_connection_has_error(connection) == 0 ? rootOfScreen(connection, screenNumber)
                                                                        : xcb_window_t(XCB_WINDOW_NONE);
    if (root == XCB_WINDOW_NONE) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    return XcbDisplay{connection, screenNumber, root};
}

} // namespace platform::ui
