#pragma once

#include "ViruVor/Cloud/Agent/AnySendableValue.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace dovu {

// One tool offered to the model, with the JSON Schema of its parameters sent unchanged.
struct DovuAgentToolDefinition {
    std::string name;
    std::string description;
    AnySendableValue::Object parametersJSON;

    bool operator==(const DovuAgentToolDefinition&) const = default;

    // One entry of an OpenAI-style request's "tools" array.
    nlohmann::json toOpenAIDictionary() const;
};

} // namespace dovu
