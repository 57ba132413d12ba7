#include "ViruVor/Design/Backgrounds/DovuBackgroundAtmosphere.hpp"

#include "ViruVor/Design/Tokens/DovuRawValueCoding.hpp"

namespace dovu {

std::string_view rawValue(DovuBackgroundAtmosphere atmosphere) {
    switch (atmosphere) {
    case DovuBackgroundAtmosphere::automatic:
        return "automatic";
    case DovuBackgroundAtmosphere::sidebarBloom:
        return "sidebarBloom";
    case DovuBackgroundAtmosphere::auroraCanopy:
        return "auroraCanopy";
    case DovuBackgroundAtmosphere::horizonDrift:
        return "horizonDrift";
    case DovuBackgroundAtmosphere::cornerSanctuary:
        return "cornerSanctuary";
    case DovuBackgroundAtmosphere::stageSpotlight:
        return "stageSpotlight";
    }
    return "automatic";
}

std::optional<DovuBackgroundAtmosphere> backgroundAtmosphereFromRawValue(std::string_view name) {
    return caseNamed(allBackgroundAtmospheres, name);
}

void to_json(nlohmann::json& json, DovuBackgroundAtmosphere atmosphere) {
    json = rawValue(atmosphere);
}

void from_json(const nlohmann::json& json, DovuBackgroundAtmosphere& atmosphere) {
    atmosphere = decodeCase(json, allBackgroundAtmospheres, "background atmosphere");
}

} // namespace dovu
