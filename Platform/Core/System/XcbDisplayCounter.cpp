#include "Platform/Core/System/XcbDisplayCounter.hpp"

#include <xcb/xcb.h>

namespace platform {

int XcbDisplayCounter::activeDisplayCount() const {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    int count = 0;
    if (xcb_connection_has_error(connection) == 0) {
        for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem > 0; xcb_screen_next(&roots)) {
            if (roots.data->width_in_pixels > 0 && roots.data->height_in_pixels > 0) {
                ++count;
            }
        }
    }
    xcb_disconnect(connection);
    return count;
}

} // namespace platform
