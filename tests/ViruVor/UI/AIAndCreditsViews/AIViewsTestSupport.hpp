#pragma once

#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogDocument.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogSnapshot.hpp"

#include <optional>
#include <string>

namespace dovu::testing {

inline DovuAIModelSpec cloudModel(std::string id, std::string providerId, std::string apiModelId,
                                  std::string displayName, std::int64_t sortOrder = 0) {
    DovuAIModelSpec model;
    model.id = std::move(id);
    model.providerId = std::move(providerId);
    model.apiModelId = std::move(apiModelId);
    model.displayName = std::move(displayName);
    model.vendor = model.providerId;
    model.family = "family-" + model.apiModelId;
    model.deployment = "cloud";
    model.contextWindow = 128000;
    model.sortOrder = sortOrder;
    model.summary = {"Türkçe özet", "English summary"};
    return model;
}

inline DovuAIModelSpec localModel(std::string id, std::string apiModelId, std::string displayName,
                                  std::optional<std::string> ollamaTag, std::int64_t sortOrder = 0) {
    auto model = cloudModel(std::move(id), "ollama", std::move(apiModelId), std::move(displayName), sortOrder);
    model.deployment = "Local";
    DovuAILocalModelSpecs specs;
    specs.minRamGb = 8;
    specs.recommendedRamGb = 16;
    specs.ollamaTag = std::move(ollamaTag);
    model.localSpecs = specs;
    return model;
}

inline DovuAIProviderSpec providerSpec(std::string id, std::string apiFormat, std::string baseUrl,
                                       std::string chatPath) {
    DovuAIProviderSpec provider;
    provider.id = std::move(id);
    provider.apiFormat = std::move(apiFormat);
    provider.defaultBaseUrl = std::move(baseUrl);
    provider.chatPath = std::move(chatPath);
    return provider;
}

inline DovuAIDiscoveredLocalModel discovered(std::string providerId, std::string apiModelId,
                                             std::optional<DovuAIModelSpec> match = std::nullopt,
                                             std::optional<std::int64_t> sizeBytes = std::nullopt) {
    DovuAIDiscoveredLocalModel model;
    model.id = providerId + "/" + apiModelId;
    model.providerId = std::move(providerId);
    model.apiModelId = apiModelId;
    model.displayName = apiModelId;
    model.sizeBytes = sizeBytes;
    model.catalogMatch = std::move(match);
    return model;
}

} // namespace dovu::testing
