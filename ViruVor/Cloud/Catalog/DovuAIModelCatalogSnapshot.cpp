#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogSnapshot.hpp"

#include "ViruVor/Cloud/Catalog/DovuAICatalogText.hpp"

namespace dovu {

bool DovuAIDiscoveredLocalModel::operator==(const DovuAIDiscoveredLocalModel& other) const {
    return sameCatalogText(id, other.id) && sameCatalogText(providerId, other.providerId) &&
           sameCatalogText(apiModelId, other.apiModelId) && sameCatalogText(displayName, other.displayName) &&
           sizeBytes == other.sizeBytes && catalogMatch == other.catalogMatch;
}

} // namespace dovu
