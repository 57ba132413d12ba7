#pragma once

#include "Platform/Core/Secrets/SecretStore.hpp"

namespace platform {

// Secrets in the Secret Service of the desktop session (over D-Bus, through libsecret), as
// items of one schema with a "service" and an "account" attribute.
class LibsecretSecretStore final : public SecretStore {
public:
    // `collection` is the alias of the collection new items go to ("default" is the user's
    // login keyring, "session" one that lasts until logout).
    explicit LibsecretSecretStore(std::string collection = "default");

    Result<void> store(const SecretKey& key, std::string_view secret) override;
    Result<std::optional<std::string>> lookup(const SecretKey& key) override;
    Result<bool> contains(const SecretKey& key) override;
    Result<void> remove(const SecretKey& key) override;

private:
    std::string m_collection;
};

} // namespace platform
