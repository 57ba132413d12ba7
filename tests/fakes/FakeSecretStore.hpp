#pragma once

#include "Platform/Core/Secrets/InMemorySecretStore.hpp"

#include <atomic>

namespace testing_support {

// Secrets in memory, with a switch that makes the store fail the way an unreachable or
// refusing secret service does.
class FakeSecretStore final : public platform::SecretStore {
public:
    void setFailing(bool failing) { m_failing = failing; }

    platform::Result<void> store(const platform::SecretKey& key, std::string_view secret) override {
        if (m_failing) {
            return failure();
        }
        return m_items.store(key, secret);
    }
    platform::Result<std::optional<std::string>> lookup(const platform::SecretKey& key) override {
        if (m_failing) {
            return failure();
        }
        return m_items.lookup(key);
    }
    platform::Result<bool> contains(const platform::SecretKey& key) override {
        if (m_failing) {
            return failure();
        }
        return m_items.contains(key);
    }
    platform::Result<void> remove(const platform::SecretKey& key) override {
        if (m_failing) {
            return failure();
        }
        return m_items.remove(key);
    }

private:
    static platform::Error failure() { return platform::makeError("secretStoreFailed", "the service refused"); }

    std::atomic<bool> m_failing{false};
    platform::InMemorySecretStore m_items;
};

} // namespace testing_support
