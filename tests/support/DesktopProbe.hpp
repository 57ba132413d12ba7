#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "support/XTestKeyboard.hpp"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace testing_support {

// Looks at a display as another program does: finds a shown window by its title (also inside
// a window manager's frame), opens and closes a window of its own, and moves and clicks the
// pointer through XTEST (or warps it). Frames are in the display's pixels.
class DesktopProbe {
public:
    explicit DesktopProbe(const std::string& display) : m_connection(XTestKeyboard::connectToDisplay(display.c_str())) {
        if (xcb_connection_has_error(m_connection)) {
            return;
        }
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_test_id);
        m_hasXTest = extension && extension->present;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_screenSize = {double(screen->width_in_pixels), double(screen->height_in_pixels)};
        m_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_activeWindow = atom("_NET_ACTIVE_WINDOW");
    }
    ~DesktopProbe() { xcb_disconnect(m_connection); }
    DesktopProbe(const DesktopProbe&) = delete;
    DesktopProbe& operator=(const DesktopProbe&) = delete;

    bool usable() const { return !xcb_connection_has_error(m_connection) && m_hasXTest; }
    // The screen as the display started.
    platform::Size screenSize() const { return m_screenSize; }

    // The frame of the shown window with that exact title.
    std::optional<platform::Rect> shownFrame(const std::string& title) {
        const auto window = find(m_root, title, 0);
        return window ? frame(*window) : std::nullopt;
    }
    bool isShown(const std::string& title) { return find(m_root, title, 0).has_value(); }
    // Moves the shown window with that exact title as another program may (xdotool's
    // windowmove): a request the window manager carries out; whether there was one.
    bool moveShownWindow(const std::string& title, platform::Point to) {
        const auto window = find(m_root, title, 0);
        if (window) {
            const std::int32_t position[] = {std::int32_t(to.x), std::int32_t(to.y)};
            xcb_configure_window(m_connection, *window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
            sync();
        }
        return window.has_value();
    }
    // Whether the shown window with that exact title is the window manager's active one.
    bool isActive(const std::string& title) {
        const auto window = find(m_root, title, 0);
        return window && isActive(*window);
    }

    // A plain window of another program where the user asked for it (so a window manager
    // places it there), which a window manager then focuses.
    xcb_window_t openWindow(const std::string& title, const platform::Rect& where) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, std::int16_t(where.x),
                          std::int16_t(where.y), std::uint16_t(where.width), std::uint16_t(where.height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_name, m_utf8, 8, std::uint32_t(title.size()),
                            title.data());
        // WM_SIZE_HINTS with the user-given position and size flags.
        std::uint32_t hints[18] = {1 | 2, std::uint32_t(where.x), std::uint32_t(where.y), std::uint32_t(where.width),
                                   std::uint32_t(where.height)};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }
    // A window above every other that no window manager handles, as a Wayland compositor's own
    // surfaces are over XWayland's windows.
    xcb_window_t openCover(const platform::Rect& where) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const std::uint32_t overrideRedirect = 1;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, std::int16_t(where.x),
                          std::int16_t(where.y), std::uint16_t(where.width), std::uint16_t(where.height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                          &overrideRedirect);
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }
    void closeWindow(xcb_window_t window) {
        xcb_destroy_window(m_connection, window);
        sync();
    }
    // Whether the window manager names the window as the active one.
    bool isActive(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, m_activeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool active = reply != nullptr && xcb_get_property_value_length(reply) == 4 &&
                            *static_cast<const xcb_window_t*>(xcb_get_property_value(reply)) == window;
        std::free(reply);
        return active;
    }

    void movePointer(platform::Point point) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, std::int16_t(point.x),
                            std::int16_t(point.y), 0);
        sync();
    }
    // Puts the pointer there without a pointer device's move, as xdotool and remote desktops do:
    // the X server reports no raw motion for it.
    void warpPointer(platform::Point point) {
        xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, std::int16_t(point.x), std::int16_t(point.y));
        sync();
    }
    // Down and up with nothing between, as a touchpad tap is; the left button unless told.
    void instantClick(std::uint8_t button = 1) {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        sync();
    }

private:
    xcb_atom_t atom(const char* text) {
        auto* reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::strlen(text), text), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }
    std::string title(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        std::string text;
        if (reply != nullptr) {
            text.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return text;
    }
    bool isViewable(xcb_window_t window) {
        auto* reply =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }
    // Top-level windows, and the windows inside window manager frames.
    std::optional<xcb_window_t> find(xcb_window_t parent, const std::string& wanted, int depth) {
        auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr);
        if (tree == nullptr) {
            return std::nullopt;
        }
        std::optional<xcb_window_t> found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int index = 0; index < xcb_query_tree_children_length(tree) && !found; ++index) {
            if (!isViewable(children[index])) {
                continue;
            }
            if (title(children[index]) == wanted) {
                found = children[index];
            } else if (depth < 2) {
                found = find(children[index], wanted, depth + 1);
            }
        }
        std::free(tree);
        return found;
    }
    std::optional<platform::Rect> frame(xcb_window_t window) {
        auto* geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        auto* position = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        std::optional<platform::Rect> result;
        if (geometry != nullptr && position != nullptr) {
            result = platform::Rect{double(position->dst_x), double(position->dst_y), double(geometry->width),
                                    double(geometry->height)};
        }
        std::free(geometry);
        std::free(position);
        return result;
    }
    // A round trip: everything sent before is done when it returns.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    bool m_hasXTest = false;
    platform::Size m_screenSize;
    xcb_atom_t m_name = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
};

} // namespace testing_support
