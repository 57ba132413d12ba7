#include "Platform/Core/Secrets/LibsecretSecretStore.hpp"

#include <libsecret/secret.h>

#include <memory>

namespace platform {
namespace {

const SecretSchema& itemSchema() {
    static const SecretSchema schema = {"com.ruvazevu.GenericPassword",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    return schema;
}

struct HashTableRelease {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableRelease>;

// The table borrows the key's strings, so it must not outlive `key`.
Attributes attributesOf(const SecretKey& key) {
    Attributes attributes(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(attributes.get(), const_cast<char*>("service"), const_cast<char*>(key.service.c_str()));
    g_hash_table_insert(attributes.get(), const_cast<char*>("account"), const_cast<char*>(key.account.c_str()));
    return attributes;
}

Error errorFrom(GError* error, const char* action) {
    std::string message =
        std::string("cannot ") + action + " the secret: " + (error ? error->message : "unknown error");
    g_clear_error(&error);
    return makeError("secretStoreFailed", std::move(message));
}

} // namespace

LibsecretSecretStore::LibsecretSecretStore(std::string collection) : m_collection(std::move(collection)) {}

Result<void> LibsecretSecretStore::store(const SecretKey& key, std::string_view secret) {
    const auto attributes = attributesOf(key);
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const std::string label = key.service + " (" + key.account + ")";
    GError* error = nullptr;
    // The service creates the item with "replace" set: the new item takes the old one's place
    // in one call, so there is never a moment without one.
    const gboolean stored = secret_password_storev_binary_sync(&itemSchema(), attributes.get(), m_collection.c_str(),
                                                               label.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    if (!stored) {
        return errorFrom(error, "store");
    }
    return {};
}

Result<std::optional<std::string>> LibsecretSecretStore::lookup(const SecretKey& key) {
    const auto attributes = attributesOf(key);
    GError* error = nullptr;
    SecretValue* value = secret_password_lookupv_binary_sync(&itemSchema(), attributes.get(), nullptr, &error);
    if (error) {
        return errorFrom(error, "read");
    }
    if (!value) {
        return std::optional<std::string>{};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string secret(bytes, length);
    secret_value_unref(value);
    return std::optional<std::string>{std::move(secret)};
}

Result<bool> LibsecretSecretStore::contains(const SecretKey& key) {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        return errorFrom(error, "reach the service holding");
    }
    const auto attributes = attributesOf(key);
    // No unlock and no secret loading: a locked item is found without a prompt.
    GList* items =
        secret_service_search_sync(service, &itemSchema(), attributes.get(), SECRET_SEARCH_NONE, nullptr, &error);
    g_object_unref(service);
    if (error) {
        return errorFrom(error, "look for");
    }
    const bool found = items != nullptr;
    g_list_free_full(items, g_object_unref);
    return found;
}

Result<void> LibsecretSecretStore::remove(const SecretKey& key) {
    const auto attributes = attributesOf(key);
    GError* error = nullptr;
    secret_password_clearv_sync(&itemSchema(), attributes.get(), nullptr, &error);
    if (error) {
        return errorFrom(error, "remove");
    }
    return {};
}

} // namespace platform
