#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace platform {

// Hot keys as X11 key grabs on the root window, through an xcb connection of its own. Each
// key is grabbed also with Num Lock and Caps Lock on, so those locks do not disable it. The
// connection's events are read on a thread of the service.
class XcbGlobalHotKeyService final : public GlobalHotKeyService {
public:
    // Connects to `display` (the DISPLAY variable when empty); an error when no X server is
    // reachable.
    static Result<std::unique_ptr<XcbGlobalHotKeyService>> open(const std::string& display = {});
    ~XcbGlobalHotKeyService() override;

    Result<HandlerReference> installHandler(Handler handler) override;
    void removeHandler(HandlerReference handler) override;
    Result<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                           HotKeyIdentity identity) override;
    void unregisterHotKey(HotKeyReference hotKey) override;

private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
        HotKeyIdentity identity;
    };

    XcbGlobalHotKeyService(xcb_connection_t* connection, std::uint32_t root, std::uint16_t numLockMask, int wakeFd);
    void readEvents();
    void deliver(std::uint8_t keycode, std::uint16_t state);
    std::vector<std::uint16_t> lockVariants() const;
    void ungrab(const Grab& grab);

    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    std::uint16_t m_numLockMask;
    int m_wakeFd;

    std::mutex m_grabsMutex;
    std::map<HotKeyReference, Grab> m_grabs; // Guarded by m_grabsMutex; read by the event thread.
    HotKeyReference m_nextGrab = 1;          // Guarded by m_grabsMutex.

    // Held while a handler runs, so removing one waits for a press being delivered.
    std::mutex m_handlersMutex;
    std::vector<std::pair<HandlerReference, Handler>> m_handlers; // Guarded by m_handlersMutex.
    HandlerReference m_nextHandler = 1;                           // Guarded by m_handlersMutex.

    std::thread m_eventThread;
};

} // namespace platform
