#pragma once

#include "ViruVor/Cloud/Catalog/DovuAIModelRecord.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAIModelFilterCategory.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// One pickable model of the settings card, whatever its source: a managed gateway model, a model
// a local server reports, or a catalogue model.
struct DovuUnifiedModelRowItem {
    std::string id;
    std::string apiModelId;
    std::string displayName;
    std::string providerId;
    std::string vendor;
    bool isRuvazevuManaged = false;
    bool isManagedAutoRouter = false;
    bool isLocal = false;
    bool isInstalledLocally = false;
    std::int64_t contextWindow = 0;
    std::optional<DovuAIModelPricing> pricing;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<std::int64_t> localSizeBytes;
    DovuAIRamFit ramFit = DovuAIRamFit::cloud;
    bool supportsVision = false;
    bool supportsReasoning = false;
    bool supportsTools = false;
    std::string summaryText;
    std::vector<std::string> tags;
    std::int64_t sortPriority = 0;
    std::optional<std::string> ollamaTag;

    bool operator==(const DovuUnifiedModelRowItem&) const = default;

    bool belongs(DovuAIModelFilterCategory category) const;
    // The row's first badge: its kind, or its price band by the input price per million tokens.
    std::string tierLabel(DovuLanguage language) const;
    // In the category, and the trimmed query (lower-cased) found in the name, API id, vendor,
    // provider, summary or a tag; a blank query matches every row of the category.
    bool matches(DovuAIModelFilterCategory category, std::string_view query) const;
};

} // namespace dovu
