#pragma once

#include "Platform/Core/Result.hpp"
#include "Platform/Core/Secrets/SecretStore.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// Small text secrets (API keys, tokens), one per service and account, in the user's secret
// store. The store is handed in where the app chooses its backends.
class DovuKeychainStore {
public:
    explicit DovuKeychainStore(platform::SecretStore& store);

    // Replaces the item of this service and account with one holding `secret`. The store
    // swaps the items in one step, so when saving fails the older secret is still there.
    platform::Result<void> save(std::string_view secret, std::string_view service, std::string_view account) const;
    // The stored secret; nullopt when there is none, it is not UTF-8 text, or the store
    // cannot be read.
    std::optional<std::string> load(std::string_view service, std::string_view account) const;
    // Whether an item is there, without unlocking anything: an item that would need the
    // user's consent to be read counts as present.
    bool exists(std::string_view service, std::string_view account) const;
    // Removes the item; nothing is reported.
    void remove(std::string_view service, std::string_view account) const;

private:
    platform::SecretStore& m_store;
};

} // namespace dovu
