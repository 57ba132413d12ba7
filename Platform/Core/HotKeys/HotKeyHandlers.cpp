#include "Platform/Core/HotKeys/HotKeyHandlers.hpp"

namespace platform {

GlobalHotKeyService::HandlerReference HotKeyHandlers::install(GlobalHotKeyService::Handler handler) {
    std::lock_guard lock(m_mutex);
    const auto reference = m_next++;
    m_handlers.emplace_back(reference, std::move(handler));
    return reference;
}

void HotKeyHandlers::remove(GlobalHotKeyService::HandlerReference handler) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_handlers, [handler](const auto& entry) { return entry.first == handler; });
}

void HotKeyHandlers::deliver(HotKeyIdentity identity) {
    std::lock_guard lock(m_mutex);
    for (const auto& [reference, handler] : m_handlers) {
        if (handler(identity) == HotKeyEventStatus::handled) {
            return;
        }
    }
}

} // namespace platform
