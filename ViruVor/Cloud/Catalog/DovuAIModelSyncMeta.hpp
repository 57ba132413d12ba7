#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// Where the catalogue document in use came from.
enum class DovuAICatalogOrigin { remote, localCache, bundled };

std::string_view rawValue(DovuAICatalogOrigin origin);
// Exactly "remote", "localCache" or "bundled", letter case included.
std::optional<DovuAICatalogOrigin> catalogOriginFromRawValue(std::string_view text);

// The model registry's record of its last synchronisation ("sync-meta.json"). The two times are
// whole-second UTC date-times as the registry writes them; the record does not check them.
struct DovuAIModelSyncMeta {
    std::optional<std::string> etag;
    std::optional<std::string> lastSyncedAt;
    std::optional<std::string> lastCheckedAt;
    std::string sourceUrl;
    std::optional<std::string> catalogVersion;
    DovuAICatalogOrigin origin = DovuAICatalogOrigin::bundled;

    // Texts compare under canonical equivalence, letter case counting.
    bool operator==(const DovuAIModelSyncMeta& other) const;

    // Throws DovuJsonDecodingError naming the key at fault, or for text that is not JSON.
    static DovuAIModelSyncMeta fromJSON(const nlohmann::json& json);
    static DovuAIModelSyncMeta parse(std::string_view bytes);
    // Fields in declaration order; an absent optional is left out, never written as null.
    nlohmann::ordered_json toJSON() const;
};

} // namespace dovu

template <>
struct std::hash<dovu::DovuAICatalogOrigin> {
    std::size_t operator()(dovu::DovuAICatalogOrigin origin) const noexcept {
        return std::hash<int>()(static_cast<int>(origin));
    }
};
