#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Types on an X display as if on the keyboard, through the XTEST extension, on a connection
// of its own (another client than the code under test).
class XTestKeyboard {
public:
    // An X server that resets when its last client leaves refuses connections for a moment
    // while it does, so connecting retries for a while.
    static xcb_connection_t* connectToDisplay(const char* display) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (true) {
            xcb_connection_t* connection = xcb_connect(display, nullptr);
            if (!xcb_connection_has_error(connection) || std::chrono::steady_clock::now() > deadline) {
                return connection;
            }
            xcb_disconnect(connection);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    explicit XTestKeyboard(const std::string& display) {
        m_connection = connectToDisplay(display.c_str());
        if (xcb_connection_has_error(m_connection)) {
            return;
        }
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_test_id);
        m_available = extension && extension->present;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~XTestKeyboard() {
        if (m_symbols) {
            xcb_key_symbols_free(m_symbols);
        }
        xcb_disconnect(m_connection);
    }
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    bool available() const { return m_available && m_symbols; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    std::optional<xcb_keycode_t> keycode(xcb_keysym_t keysym) const {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        std::optional<xcb_keycode_t> code;
        if (codes && codes[0] != XCB_NO_SYMBOL) {
            code = codes[0];
        }
        std::free(codes);
        return code;
    }

    // Presses the keys in order and releases them in reverse, like a chord.
    bool chord(std::initializer_list<xcb_keysym_t> keysyms) { return press(keysyms) && release(keysyms); }

    // Presses the keys in order and leaves them down.
    bool press(std::initializer_list<xcb_keysym_t> keysyms) {
        const auto codes = keycodes(keysyms);
        for (const auto code : codes) {
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        }
        return codes.size() == keysyms.size() && sync();
    }

    // Releases the keys in reverse order.
    bool release(std::initializer_list<xcb_keysym_t> keysyms) {
        const auto codes = keycodes(keysyms);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        }
        return codes.size() == keysyms.size() && sync();
    }

    // Waits until the server has handled everything sent so far.
    bool sync() {
        auto* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        std::free(reply);
        return reply != nullptr;
    }

private:
    // Empty when a key is not on the keyboard, so that nothing is typed.
    std::vector<xcb_keycode_t> keycodes(std::initializer_list<xcb_keysym_t> keysyms) const {
        std::vector<xcb_keycode_t> codes;
        for (const auto keysym : keysyms) {
            const auto code = keycode(keysym);
            if (!code) {
                return {};
            }
            codes.push_back(*code);
        }
        return codes;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_symbols = nullptr;
    bool m_available = false;
};

} // namespace testing_support
