#include "ViruVor/Cloud/Agent/DovuAgentToolDefinition.hpp"

namespace dovu {

nlohmann::json DovuAgentToolDefinition::toOpenAIDictionary() const {
    return {{"type", "function"},
            {"function",
             {{"name", name},
              {"description", description},
              {"parameters", AnySendableValue::objectToFoundation(parametersJSON)}}}};
}

} // namespace dovu
