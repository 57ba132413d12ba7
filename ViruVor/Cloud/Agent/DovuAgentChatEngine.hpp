#pragma once

#include "ViruVor/Cloud/AI/DovuAIClient.hpp"
#include "ViruVor/Cloud/AI/DovuAIClientError.hpp"
#include "ViruVor/Cloud/AI/DovuAIConfig.hpp"
#include "ViruVor/Cloud/Agent/DovuAgentRecords.hpp"
#include "ViruVor/Cloud/Agent/DovuAgentToolDefinition.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// Runs one user turn of a tool-calling chat agent: sends the conversation and the tools, lets the
// caller run each call the model asks for, feeds the results back and repeats. Calls block (run
// them off the UI thread); the engine holds no mutable state, so turns may run at once.
class DovuAgentChatEngine {
public:
    using StepCallback = std::function<void(const DovuAgentStepRecord& step)>;
    using ToolExecutor = std::function<DovuAgentToolResult(const DovuAgentToolCall& call)>;

    static constexpr std::size_t historyWindow = 10;
    static constexpr std::size_t historyTextLimit = 2400;
    static constexpr int maximumSteps = 14;
    static constexpr std::size_t toolOutputLimit = 6000;

    // Without `onBillingUpdate`, balances go to the shared credits store on its UI thread,
    // posted without waiting, so a turn never blocks on a main queue that does not run.
    DovuAgentChatEngine(std::shared_ptr<platform::HttpTransport> transport, DovuCreditsAccountManager& accountManager,
                        DovuAIClient::BillingCallback onBillingUpdate = {});

    // The final reply text of the turn. `isCancelled` is polled before every request and tool run
    // and during transfers; a cancelled turn fails with the error code "cancelled".
    DovuAIResult<std::string>
    runAgentLoop(const std::string& systemPrompt, const std::vector<DovuAgentChatMessage>& history,
                 const std::string& userMessage, const std::vector<DovuAgentToolDefinition>& tools,
                 const DovuAIConfig& config, const std::optional<std::string>& apiKey, int maxSteps,
                 const StepCallback& onToolStep, const ToolExecutor& executeTool,
                 std::function<bool()> isCancelled = {}) const;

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

private:
    struct SingleTurnResult {
        std::string content;
        std::vector<DovuAgentToolCall> calls;
        std::vector<nlohmann::json> raw;
    };

    DovuAIResult<SingleTurnResult> sendSingleTurn(const nlohmann::json& messages, const nlohmann::json& tools,
                                                  const DovuAIConfig& config, const std::optional<std::string>& apiKey,
                                                  bool allowTools, const std::function<bool()>& isCancelled) const;

    std::shared_ptr<platform::HttpTransport> m_transport;
    DovuAIClient m_client;
};

} // namespace dovu
