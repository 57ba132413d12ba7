#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using platform::Rect;

struct Pixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Pixel&) const = default;
};

// The screen as another program sees it: the app's shown windows (by their class) and the
// pixels on the root.
class ScreenReader {
public:
    explicit ScreenReader(const std::string& display) : m_connection(xcb_connect(display.c_str(), nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const char* name = "WM_CLASS";
        auto* atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
        m_class = atom != nullptr ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
    }
    ~ScreenReader() { xcb_disconnect(m_connection); }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    struct Shown {
        xcb_window_t window;
        Rect frame;
    };
    // The app's viewable windows and their frames on the screen.
    std::vector<Shown> appWindows() {
        std::vector<Shown> shown;
        collect(m_root, 0, 0, shown);
        return shown;
    }
    std::vector<Rect> appFrames() {
        std::vector<Rect> frames;
        for (const Shown& window : appWindows()) {
            frames.push_back(window.frame);
        }
        return frames;
    }
    // Where a window is on the screen now.
    std::optional<Rect> frameOf(xcb_window_t window) {
        auto* geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        auto* place = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        std::optional<Rect> frame;
        if (geometry != nullptr && place != nullptr) {
            frame = Rect{double(place->dst_x), double(place->dst_y), double(geometry->width), double(geometry->height)};
        }
        std::free(geometry);
        std::free(place);
        return frame;
    }

    std::vector<Pixel> pixels(const Rect& area) {
        std::vector<Pixel> read;
        auto* reply = xcb_get_image_reply(m_connection,
                                          xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                                        std::int16_t(area.x), std::int16_t(area.y),
                                                        std::uint16_t(area.width), std::uint16_t(area.height), ~0u),
                                          nullptr);
        if (reply == nullptr) {
            return read;
        }
        const std::uint8_t* data = xcb_get_image_data(reply);
        const int count = xcb_get_image_data_length(reply) / 4;
        for (int index = 0; index < count; ++index) {
            read.push_back({data[index * 4 + 2], data[index * 4 + 1], data[index * 4]});
        }
        std::free(reply);
        return read;
    }
    Pixel pixel(double x, double y) {
        const auto read = pixels({x, y, 1, 1});
        return read.empty() ? Pixel{-1, -1, -1} : read.front();
    }

private:
    void collect(xcb_window_t window, int x, int y, std::vector<Shown>& shown) {
        auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        if (tree == nullptr) {
            return;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int index = 0; index < xcb_query_tree_children_length(tree); ++index) {
            const xcb_window_t child = children[index];
            auto* attributes =
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, child), nullptr);
            auto* geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, child), nullptr);
            if (attributes != nullptr && geometry != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                const int childX = x + geometry->x;
                const int childY = y + geometry->y;
                if (isApps(child)) {
                    shown.push_back(
                        {child, {double(childX), double(childY), double(geometry->width), double(geometry->height)}});
                }
                collect(child, childX, childY, shown);
            }
            std::free(attributes);
            std::free(geometry);
        }
        std::free(tree);
    }
    bool isApps(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_class, XCB_ATOM_STRING, 0, 64), nullptr);
        const bool apps = reply != nullptr && std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                                                          xcb_get_property_value_length(reply))
                                                  .starts_with(std::string("DovuNotch\0", 10));
        std::free(reply);
        return apps;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_class = XCB_ATOM_NONE;
};

} // namespace testing_support
