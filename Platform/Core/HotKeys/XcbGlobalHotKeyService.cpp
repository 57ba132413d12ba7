#include "Platform/Core/HotKeys/XcbGlobalHotKeyService.hpp"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {
namespace {

// The platform's virtual key codes (which name keys by their place on a US keyboard) to the
// X key symbol of that key.
std::uint32_t keysymForKeyCode(std::uint32_t keyCode) {
    static const std::map<std::uint32_t, std::uint32_t> keysyms = {
        {0, XK_a},        {1, XK_s},          {2, XK_d},
        {3, XK_f},        {4, XK_h},          {5, XK_g},
        {6, XK_z},        {7, XK_x},          {8, XK_c},
        {9, XK_v},        {11, XK_b},         {12, XK_q},
        {13, XK_w},       {14, XK_e},         {15, XK_r},
        {16, XK_y},       {17, XK_t},         {18, XK_1},
        {19, XK_2},       {20, XK_3},         {21, XK_4},
        {22, XK_6},       {23, XK_5},         {24, XK_equal},
        {25, XK_9},       {26, XK_7},         {27, XK_minus},
        {28, XK_8},       {29, XK_0},         {30, XK_bracketright},
        {31, XK_o},       {32, XK_u},         {33, XK_bracketleft},
        {34, XK_i},       {35, XK_p},         {36, XK_Return},
        {37, XK_l},       {38, XK_j},         {39, XK_apostrophe},
        {40, XK_k},       {41, XK_semicolon}, {42, XK_backslash},
        {43, XK_comma},   {44, XK_slash},     {45, XK_n},
        {46, XK_m},       {47, XK_period},    {48, XK_Tab},
        {49, XK_space},   {50, XK_grave},     {51, XK_BackSpace},
        {53, XK_Escape},  {96, XK_F5},        {97, XK_F6},
        {98, XK_F7},      {99, XK_F3},        {100, XK_F8},
        {101, XK_F9},     {103, XK_F11},      {105, XK_F13},
        {107, XK_F14},    {109, XK_F10},      {111, XK_F12},
        {113, XK_F15},    {115, XK_Home},     {116, XK_Prior},
        {117, XK_Delete}, {118, XK_F4},       {119, XK_End},
        {120, XK_F2},     {121, XK_Next},     {122, XK_F1},
        {123, XK_Left},   {124, XK_Right},    {125, XK_Down},
        {126, XK_Up},
    };
    const auto found = keysyms.find(keyCode);
    return found == keysyms.end() ? XK_VoidSymbol : found->second;
}

std::uint16_t xModifiers(std::uint32_t modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & HotKeyModifier::shift) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers & HotKeyModifier::control) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers & HotKeyModifier::option) {
        mask |= XCB_MOD_MASK_1; // Alt
    }
    if (modifiers & HotKeyModifier::command) {
        mask |= XCB_MOD_MASK_4; // Super
    }
    return mask;
}

std::optional<std::uint8_t> keycodeFor(xcb_connection_t* connection, std::uint32_t keysym) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (!symbols) {
        return std::nullopt;
    }
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, keysym);
    std::optional<std::uint8_t> keycode;
    if (keycodes && keycodes[0] != XCB_NO_SYMBOL) {
        keycode = keycodes[0];
    }
    std::free(keycodes);
    xcb_key_symbols_free(symbols);
    return keycode;
}

// Which modifier bit Num Lock sets on this server (Mod2 on most, but the keymap decides).
std::uint16_t numLockMaskOf(xcb_connection_t* connection) {
    const auto numLock = keycodeFor(connection, XK_Num_Lock);
    xcb_get_modifier_mapping_reply_t* mapping =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    std::uint16_t mask = 0;
    if (numLock && mapping) {
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping);
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
            for (int index = 0; index < perModifier; ++index) {
                if (keycodes[modifier * perModifier + index] == *numLock) {
                    mask = std::uint16_t(1u << modifier);
                    break;
                }
            }
        }
    }
    std::free(mapping);
    return mask;
}

// The modifier as the key caps of a PC keyboard name it.
const char* modifierName(std::uint32_t modifiers, std::uint32_t bit) {
    switch (bit) {
    case HotKeyModifier::control:
        return (modifiers & bit) ? "Ctrl+" : "";
    case HotKeyModifier::option:
        return (modifiers & bit) ? "Alt+" : "";
    case HotKeyModifier::shift:
        return (modifiers & bit) ? "Shift+" : "";
    default:
        return (modifiers & bit) ? "Super+" : "";
    }
}

std::string shortcutName(std::uint32_t keyCode, std::uint32_t modifiers) {
    std::string name;
    for (const auto bit :
         {HotKeyModifier::control, HotKeyModifier::option, HotKeyModifier::shift, HotKeyModifier::command}) {
        name += modifierName(modifiers, bit);
    }
    return name + "key " + std::to_string(keyCode);
}

} // namespace

Result<std::unique_ptr<XcbGlobalHotKeyService>> XcbGlobalHotKeyService::open(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return makeError("displayUnavailable", "hot keys: cannot connect to the X display");
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!screen || wakeFd < 0) {
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
        xcb_disconnect(connection);
        return makeError("displayUnavailable", "hot keys: the X display has no screen");
    }
    return std::unique_ptr<XcbGlobalHotKeyService>(
        new XcbGlobalHotKeyService(connection, screen->root, numLockMaskOf(connection), wakeFd));
}

XcbGlobalHotKeyService::XcbGlobalHotKeyService(xcb_connection_t* connection, std::uint32_t root,
                                               std::uint16_t numLockMask, int wakeFd)
    : m_connection(connection), m_root(root), m_numLockMask(numLockMask), m_wakeFd(wakeFd),
      m_eventThread([this] { readEvents(); }) {}

XcbGlobalHotKeyService::~XcbGlobalHotKeyService() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wakeFd, &one, sizeof one);
    m_eventThread.join();
    for (const auto& [reference, grab] : m_grabs) {
        ungrab(grab);
    }
    xcb_flush(m_connection);
    xcb_disconnect(m_connection);
    ::close(m_wakeFd);
}

Result<GlobalHotKeyService::HandlerReference> XcbGlobalHotKeyService::installHandler(Handler handler) {
    std::lock_guard lock(m_handlersMutex);
    const HandlerReference reference = m_nextHandler++;
    m_handlers.emplace_back(reference, std::move(handler));
    return reference;
}

void XcbGlobalHotKeyService::removeHandler(HandlerReference handler) {
    std::lock_guard lock(m_handlersMutex);
    std::erase_if(m_handlers, [handler](const auto& entry) { return entry.first == handler; });
}

std::vector<std::uint16_t> XcbGlobalHotKeyService::lockVariants() const {
    std::vector<std::uint16_t> variants = {0, XCB_MOD_MASK_LOCK};
    if (m_numLockMask != 0) {
        variants.push_back(m_numLockMask);
        variants.push_back(std::uint16_t(m_numLockMask | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

Result<GlobalHotKeyService::HotKeyReference>
XcbGlobalHotKeyService::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyIdentity identity) {
    const auto name = shortcutName(keyCode, modifiers);
    const std::uint32_t keysym = keysymForKeyCode(keyCode);
    const auto keycode = keysym == XK_VoidSymbol ? std::nullopt : keycodeFor(m_connection, keysym);
    if (!keycode) {
        return makeError("unsupportedKey", "hot keys: no key on this keyboard for " + name);
    }
    const Grab grab{*keycode, xModifiers(modifiers), identity};

    std::lock_guard lock(m_grabsMutex);
    const bool taken = std::any_of(m_grabs.begin(), m_grabs.end(), [&](const auto& entry) {
        return entry.second.keycode == grab.keycode && entry.second.modifiers == grab.modifiers;
    });
    if (taken) {
        return makeError("hotKeyExists", "hot keys: " + name + " is registered already");
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto variant : lockVariants()) {
        cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, grab.modifiers | variant, grab.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Some variants may have been granted; a half-held shortcut would only confuse.
        ungrab(grab);
        xcb_flush(m_connection);
        return makeError("hotKeyUnavailable", "hot keys: " + name + " is held by another program");
    }
    const HotKeyReference reference = m_nextGrab++;
    m_grabs.emplace(reference, grab);
    return reference;
}

void XcbGlobalHotKeyService::unregisterHotKey(HotKeyReference hotKey) {
    std::lock_guard lock(m_grabsMutex);
    const auto found = m_grabs.find(hotKey);
    if (found == m_grabs.end()) {
        return;
    }
    ungrab(found->second);
    xcb_flush(m_connection);
    m_grabs.erase(found);
}

void XcbGlobalHotKeyService::ungrab(const Grab& grab) {
    for (const auto variant : lockVariants()) {
        xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers | variant);
    }
}

void XcbGlobalHotKeyService::readEvents() {
    pollfd descriptors[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    // The last release seen: a held key repeats as a release and a press with one time stamp,
    // which may come in separate reads from the server.
    std::optional<std::pair<std::uint8_t, std::uint32_t>> lastRelease;
    while (true) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            if (xcb_connection_has_error(m_connection)) {
                return;
            }
            if (::poll(descriptors, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (descriptors[1].revents & POLLIN) {
                return;
            }
            continue;
        }
        const auto type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            // A shortcut fires once per press, so the repeated press is dropped.
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            if (lastRelease != std::pair(press->detail, press->time)) {
                deliver(press->detail, press->state);
            }
            lastRelease.reset();
        } else if (type == XCB_KEY_RELEASE) {
            const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event);
            lastRelease = std::pair(release->detail, release->time);
        }
        std::free(event);
    }
}

void XcbGlobalHotKeyService::deliver(std::uint8_t keycode, std::uint16_t state) {
    const std::uint16_t locks = std::uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask);
    const std::uint16_t modifiers =
        state & std::uint16_t(~locks) & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    std::optional<HotKeyIdentity> identity;
    {
        std::lock_guard lock(m_grabsMutex);
        for (const auto& [reference, grab] : m_grabs) {
            if (grab.keycode == keycode && grab.modifiers == modifiers) {
                identity = grab.identity;
                break;
            }
        }
    }
    if (!identity) {
        return;
    }
    std::lock_guard lock(m_handlersMutex);
    for (const auto& [reference, handler] : m_handlers) {
        if (handler(*identity) == HotKeyEventStatus::handled) {
            return;
        }
    }
}

} // namespace platform
