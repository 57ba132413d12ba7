#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "ViruVor/System/DovuHotkeyDescriptor.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace dovu {

// System-wide shortcuts of one app: registers them with the hot-key service and runs the
// bound action on the main queue when one is pressed. Lives on the main thread; every call
// is made there.
class DovuGlobalHotkeyManager {
public:
    using Action = std::function<void()>;

    // The four-character signature "DOVU" that marks this library's hot keys.
    static constexpr std::uint32_t signature =
        (std::uint32_t('D') << 24) | (std::uint32_t('O') << 16) | (std::uint32_t('V') << 8) | std::uint32_t('U');

    // Installs the manager's handler with the service.
    DovuGlobalHotkeyManager(platform::GlobalHotKeyService& service, platform::MainQueue& mainQueue);
    // Unregisters every shortcut and removes the handler, so no press reaches a destroyed
    // manager; a press already on its way to the main queue does nothing.
    ~DovuGlobalHotkeyManager();
    DovuGlobalHotkeyManager(const DovuGlobalHotkeyManager&) = delete;
    DovuGlobalHotkeyManager& operator=(const DovuGlobalHotkeyManager&) = delete;

    // The identifier to unregister with, or nullopt when the service refused the shortcut.
    // Identifiers count up from 1 and are never reused, not even after a refusal.
    std::optional<std::uint32_t> registerHotkey(const DovuHotkeyDescriptor& descriptor, Action action);
    // An identifier that is not registered is ignored.
    void unregister(std::uint32_t id);
    // Removes every registration; the manager can register again afterwards.
    void unregisterAll();

    // Whether the handler could be installed (the service was reachable).
    bool hasEventHandler() const { return m_eventHandler.has_value(); }
    // Why the last registration was refused, for the caller's log line.
    const std::optional<platform::Error>& lastError() const { return m_lastError; }

private:
    // What the main-queue tasks reach through a weak pointer, so a press delivered after the
    // manager has gone finds nothing.
    struct Actions {
        std::map<std::uint32_t, Action> byId;
    };

    platform::GlobalHotKeyService& m_service;
    platform::MainQueue& m_mainQueue;
    std::shared_ptr<Actions> m_actions = std::make_shared<Actions>();
    std::map<std::uint32_t, platform::GlobalHotKeyService::HotKeyReference> m_hotKeys;
    std::optional<platform::GlobalHotKeyService::HandlerReference> m_eventHandler;
    std::uint64_t m_nextId = 1;
    std::optional<platform::Error> m_lastError;
};

} // namespace dovu
