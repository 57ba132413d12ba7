#pragma once

#include "ViruVor/Cloud/AI/DovuAIProvider.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace dovu {

// Where a chat request goes and with which model. The endpoint is used exactly as stored.
struct DovuAIConfig {
    DovuAIProvider provider = DovuAIProvider::ollamaLocal;
    std::string endpointURL;
    std::string model;

    bool operator==(const DovuAIConfig&) const = default;

    // An absent endpoint or model takes the provider's default; a given text, even a blank one,
    // stays as it is.
    static DovuAIConfig make(DovuAIProvider provider, std::optional<std::string> endpointURL = std::nullopt,
                             std::optional<std::string> model = std::nullopt);

    // All three keys are required; throws DovuJsonDecodingError otherwise.
    static DovuAIConfig fromJSON(const nlohmann::json& json);
    nlohmann::json toJSON() const;
};

} // namespace dovu
