#include "ViruVor/Cloud/AI/DovuAIConfig.hpp"

#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

namespace dovu {

DovuAIConfig DovuAIConfig::make(DovuAIProvider provider, std::optional<std::string> endpointURL,
                                std::optional<std::string> model) {
    return {provider, endpointURL ? std::move(*endpointURL) : provider.defaultEndpoint(),
            model ? std::move(*model) : std::string(provider.defaultModel())};
}

DovuAIConfig DovuAIConfig::fromJSON(const nlohmann::json& json) {
    json_fields::requireObject(json, "the AI configuration");
    const auto providerText = json_fields::requiredString(json, "provider");
    const auto provider = DovuAIProvider::fromRawValue(providerText);
    if (!provider) {
        throw DovuJsonDecodingError("\"" + providerText + "\" is not an AI provider");
    }
    return {*provider, json_fields::requiredString(json, "endpointURL"), json_fields::requiredString(json, "model")};
}

nlohmann::json DovuAIConfig::toJSON() const {
    return {{"provider", provider.rawValue()}, {"endpointURL", endpointURL}, {"model", model}};
}

} // namespace dovu
