#pragma once

#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogDocument.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogSnapshot.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedModelRowItem.hpp"

#include <vector>

namespace dovu {

// Merges the managed gateway models, the local models no catalogue entry describes and the
// catalogue's models into one de-duplicated list, ordered by priority band, then by name.
struct DovuUnifiedCatalogBuilder {
    static std::vector<DovuUnifiedModelRowItem>
    buildRows(const DovuAIModelCatalogDocument& document,
              const std::vector<DovuAIDiscoveredLocalModel>& discoveredLocal, DovuLanguage language);
    // The same with this machine's memory given in GiB.
    static std::vector<DovuUnifiedModelRowItem>
    buildRows(const DovuAIModelCatalogDocument& document,
              const std::vector<DovuAIDiscoveredLocalModel>& discoveredLocal, DovuLanguage language, double hostRamGB);
    // The machine's physical memory in GiB.
    static double hostRamGB();
};

} // namespace dovu
