#include "ViruVor/System/DovuGlobalHotkeyManager.hpp"

#include <limits>

namespace dovu {

DovuGlobalHotkeyManager::DovuGlobalHotkeyManager(platform::GlobalHotKeyService& service, platform::MainQueue& mainQueue)
    : m_service(service), m_mainQueue(mainQueue) {
    std::weak_ptr<Actions> actions = m_actions;
    platform::MainQueue* queue = &m_mainQueue;
    // Runs on the service's event thread: it only checks the signature and hands the press on.
    auto installed = m_service.installHandler([actions, queue](platform::HotKeyIdentity identity) {
        if (identity.signature != signature) {
            return platform::HotKeyEventStatus::notHandled;
        }
        queue->post([actions, id = identity.id] {
            const auto alive = actions.lock();
            if (!alive) {
                return;
            }
            const auto found = alive->byId.find(id);
            if (found != alive->byId.end()) {
                // A copy, so an action that unregisters itself does not destroy what runs.
                const Action action = found->second;
                action();
            }
        });
        return platform::HotKeyEventStatus::handled;
    });
    if (installed) {
        m_eventHandler = *installed;
    } else {
        m_lastError = installed.error();
    }
}

DovuGlobalHotkeyManager::~DovuGlobalHotkeyManager() {
    unregisterAll();
    if (m_eventHandler) {
        m_service.removeHandler(*m_eventHandler);
    }
}

std::optional<std::uint32_t> DovuGlobalHotkeyManager::registerHotkey(const DovuHotkeyDescriptor& descriptor,
                                                                     Action action) {
    if (m_nextId > std::numeric_limits<std::uint32_t>::max()) {
        m_lastError = platform::makeError("identifiersExhausted", "hot keys: no identifiers left");
        return std::nullopt;
    }
    const auto id = static_cast<std::uint32_t>(m_nextId++);
    auto hotKey = m_service.registerHotKey(descriptor.keyCode, descriptor.carbonModifiers,
                                           platform::HotKeyIdentity{signature, id});
    if (!hotKey) {
        m_lastError = hotKey.error();
        return std::nullopt;
    }
    m_hotKeys[id] = *hotKey;
    m_actions->byId[id] = std::move(action);
    return id;
}

void DovuGlobalHotkeyManager::unregister(std::uint32_t id) {
    if (const auto found = m_hotKeys.find(id); found != m_hotKeys.end()) {
        m_service.unregisterHotKey(found->second);
        m_hotKeys.erase(found);
    }
    m_actions->byId.erase(id);
}

void DovuGlobalHotkeyManager::unregisterAll() {
    for (const auto& [id, hotKey] : m_hotKeys) {
        m_service.unregisterHotKey(hotKey);
    }
    m_hotKeys.clear();
    m_actions->byId.clear();
}

} // namespace dovu
