#pragma once

#include "Platform/Core/Result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One secret item is named by these two strings and nothing else.
struct SecretKey {
    std::string service;
    std::string account;

    auto operator<=>(const SecretKey&) const = default;
};

// The user's store of small secrets (API keys, tokens), standing in for the keychain's
// generic-password items. Calls block their thread and may be made from any thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Replaces the item of `key` with one holding `secret` in one step: when storing fails,
    // the older item is still there, unchanged.
    virtual Result<void> store(const SecretKey& key, std::string_view secret) = 0;
    // The stored bytes; nullopt when there is no item.
    virtual Result<std::optional<std::string>> lookup(const SecretKey& key) = 0;
    // Whether an item exists, locked or not. Never unlocks anything, so it never prompts.
    virtual Result<bool> contains(const SecretKey& key) = 0;
    // Removes every item of `key`; no item is no error.
    virtual Result<void> remove(const SecretKey& key) = 0;
};

} // namespace platform
