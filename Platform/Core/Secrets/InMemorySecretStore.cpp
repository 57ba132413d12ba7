#include "Platform/Core/Secrets/InMemorySecretStore.hpp"

namespace platform {

Result<void> InMemorySecretStore::store(const SecretKey& key, std::string_view secret) {
    std::lock_guard lock(m_mutex);
    m_items[key] = std::string(secret);
    return {};
}

Result<std::optional<std::string>> InMemorySecretStore::lookup(const SecretKey& key) {
    std::lock_guard lock(m_mutex);
    const auto item = m_items.find(key);
    if (item == m_items.end()) {
        return std::optional<std::string>{};
    }
    return std::optional<std::string>{item->second};
}

Result<bool> InMemorySecretStore::contains(const SecretKey& key) {
    std::lock_guard lock(m_mutex);
    return m_items.contains(key);
}

Result<void> InMemorySecretStore::remove(const SecretKey& key) {
    std::lock_guard lock(m_mutex);
    m_items.erase(key);
    return {};
}

} // namespace platform
