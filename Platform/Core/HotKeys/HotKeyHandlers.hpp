#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// The handlers installed with a hot-key service, offered each press oldest first until one
// handles it. Thread-safe; removing a handler waits for a press being delivered to it.
class HotKeyHandlers {
public:
    GlobalHotKeyService::HandlerReference install(GlobalHotKeyService::Handler handler);
    void remove(GlobalHotKeyService::HandlerReference handler);
    void deliver(HotKeyIdentity identity);

private:
    std::mutex m_mutex;
    std::vector<std::pair<GlobalHotKeyService::HandlerReference, GlobalHotKeyService::Handler>>
        m_handlers;                                   // Guarded by m_mutex.
    GlobalHotKeyService::HandlerReference m_next = 1; // Guarded by m_mutex.
};

} // namespace platform
