#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace testing_support {

// Hot keys in memory: `press` offers an identity to the installed handlers the way the real
// service's event thread does.
class FakeGlobalHotKeyService final : public platform::GlobalHotKeyService {
public:
    struct Registration {
        std::uint32_t keyCode;
        std::uint32_t modifiers;
        platform::HotKeyIdentity identity;
    };

    // Shortcuts (key code, modifiers) that registration refuses, as if another program held them.
    std::set<std::pair<std::uint32_t, std::uint32_t>> refused;

    platform::Result<HandlerReference> installHandler(Handler handler) override {
        const HandlerReference reference = m_nextReference++;
        m_handlers.emplace(reference, std::move(handler));
        return reference;
    }
    void removeHandler(HandlerReference handler) override { m_handlers.erase(handler); }

    platform::Result<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                     platform::HotKeyIdentity identity) override {
        if (refused.contains({keyCode, modifiers})) {
            return platform::makeError("hotKeyUnavailable", "held by another program");
        }
        const HotKeyReference reference = m_nextReference++;
        m_registrations.emplace(reference, Registration{keyCode, modifiers, identity});
        return reference;
    }
    void unregisterHotKey(HotKeyReference hotKey) override { m_registrations.erase(hotKey); }

    platform::HotKeyEventStatus press(platform::HotKeyIdentity identity) {
        for (const auto& [reference, handler] : m_handlers) {
            if (handler(identity) == platform::HotKeyEventStatus::handled) {
                return platform::HotKeyEventStatus::handled;
            }
        }
        return platform::HotKeyEventStatus::notHandled;
    }
    // Presses the key of a live registration, as the user would.
    platform::HotKeyEventStatus press(std::uint32_t keyCode, std::uint32_t modifiers) {
        for (const auto& [reference, registration] : m_registrations) {
            if (registration.keyCode == keyCode && registration.modifiers == modifiers) {
                return press(registration.identity);
            }
        }
        return platform::HotKeyEventStatus::notHandled;
    }

    size_t handlerCount() const { return m_handlers.size(); }
    std::vector<Registration> registrations() const {
        std::vector<Registration> all;
        for (const auto& [reference, registration] : m_registrations) {
            all.push_back(registration);
        }
        return all;
    }

private:
    std::map<HandlerReference, Handler> m_handlers;
    std::map<HotKeyReference, Registration> m_registrations;
    std::uint64_t m_nextReference = 1;
};

} // namespace testing_support
