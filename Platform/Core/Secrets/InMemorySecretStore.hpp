#pragma once

#include "Platform/Core/Secrets/SecretStore.hpp"

#include <map>
#include <mutex>

namespace platform {

// Secrets that live only as long as the object: for tests and for a session without a
// secret service.
class InMemorySecretStore final : public SecretStore {
public:
    Result<void> store(const SecretKey& key, std::string_view secret) override;
    Result<std::optional<std::string>> lookup(const SecretKey& key) override;
    Result<bool> contains(const SecretKey& key) override;
    Result<void> remove(const SecretKey& key) override;

private:
    std::mutex m_mutex;
    std::map<SecretKey, std::string> m_items; // Guarded by m_mutex.
};

} // namespace platform
