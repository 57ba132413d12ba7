#pragma once

#include "ViruVor/Cloud/Catalog/DovuAIModelRecord.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// One provider of AI models in the catalogue.
struct DovuAIProviderSpec {
    std::string id;
    std::string name;
    std::string shortName;
    std::string deployment;
    std::string apiFormat;
    std::string defaultBaseUrl;
    std::string chatPath;
    std::string modelsPath;
    std::string authType;
    std::string authHeader;
    bool requiresApiKey = false;
    std::string apiKeyPrefix;
    std::string website;
    std::string apiKeyUrl;
    std::string docsUrl;
    std::string status;
    std::string accentColor;
    std::int64_t sortOrder = 0;
    DovuAILocalizedText description;

    bool operator==(const DovuAIProviderSpec&) const = default;
    bool isLocal() const;
    static DovuAIProviderSpec fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

// The whole catalogue document ("models.json").
struct DovuAIModelCatalogDocument {
    std::int64_t schemaVersion = 0;
    std::string catalogVersion;
    std::string updatedAt;
    std::int64_t ttlSeconds = 0;
    std::string source;
    std::vector<DovuAIProviderSpec> providers;
    std::vector<DovuAIModelSpec> models;

    bool operator==(const DovuAIModelCatalogDocument&) const = default;

    // First provider whose id equals `id` ignoring case (the argument is not trimmed).
    std::optional<DovuAIProviderSpec> provider(std::string_view id) const;
    // First model whose id, API id or an alias equals the trimmed, lower-cased argument.
    std::optional<DovuAIModelSpec> model(std::string_view idOrAlias) const;
    // The models that pass every given filter, in catalogue order (the record's `models(...)`; a
    // C++ type cannot name a field and a function alike).
    std::vector<DovuAIModelSpec> filteredModels(std::optional<std::string_view> providerId = std::nullopt,
                                                std::optional<std::string_view> deployment = std::nullopt,
                                                std::optional<std::string_view> recommendedFor = std::nullopt,
                                                bool requiringToolCalling = false, bool requiringVision = false) const;

    // Throws DovuJsonDecodingError naming the key path at fault, or for text that is not JSON.
    static DovuAIModelCatalogDocument fromJSON(const nlohmann::json& json);
    static DovuAIModelCatalogDocument parse(std::string_view bytes);
    nlohmann::ordered_json toJSON() const;
};

} // namespace dovu
