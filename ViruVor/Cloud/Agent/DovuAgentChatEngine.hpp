#pragma once

#include "ViruVor/Cloud/AI/DovuAIClientError.hpp"
#include "ViruVor/Cloud/Agent/DovuAgentRecords.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// Runs tool-calling chat turns; this part reads tool calls out of model replies and words
// the agent's results for users.
class DovuAgentChatEngine {
public:
    struct NativeToolCalls {
        std::vector<DovuAgentToolCall> calls;
        // The message's "tool_calls" list as received, also its entries that gave no call.
        std::vector<nlohmann::json> raw;
    };

    static NativeToolCalls parseNativeToolCalls(const nlohmann::json& message);
    // One call a model without native tool support wrote as {"tool": ..., "arguments": ...},
    // alone or inside a ```json fence.
    static std::optional<DovuAgentToolCall> parseFallbackJSONToolCall(std::string_view text);
    // A one-line description of a call for the user; secrets never show.
    static std::string summarizeCall(const DovuAgentToolCall& call);
    static std::string friendlyErrorMessage(const DovuAIFailure& failure, DovuLanguage language);
};

} // namespace dovu
