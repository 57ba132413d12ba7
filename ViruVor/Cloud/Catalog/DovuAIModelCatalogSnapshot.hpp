#pragma once

#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogDocument.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelSyncMeta.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// One model found on a local Ollama or LM Studio server; in memory only.
struct DovuAIDiscoveredLocalModel {
    std::string id;         // "ollama/<name>" or "lmstudio/<identifier>"
    std::string providerId; // "ollama" or "lmstudio"
    std::string apiModelId; // what the server calls it in requests
    std::string displayName;
    std::optional<std::int64_t> sizeBytes;
    std::optional<DovuAIModelSpec> catalogMatch;

    bool operator==(const DovuAIDiscoveredLocalModel& other) const;
};

// The three parts of the catalogue state as one value.
struct DovuAIModelCatalogSnapshot {
    DovuAIModelCatalogDocument document;
    DovuAIModelSyncMeta meta;
    std::vector<DovuAIDiscoveredLocalModel> discoveredLocalModels;

    bool operator==(const DovuAIModelCatalogSnapshot&) const = default;
};

} // namespace dovu
