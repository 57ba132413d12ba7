#include "ViruVor/Cloud/Agent/DovuAgentChatEngine.hpp"

#include "Platform/Core/Network/HttpTransport.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "Platform/Core/Text/Utf8.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/Localization/GraphemeBoundaries.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"

#include <algorithm>

namespace dovu {
namespace {

constexpr std::string_view kTruncationMark = "\n\u2026[truncated]";

using Kind = DovuAIClientError::Kind;

DovuAIFailure cancelledFailure() {
    return DovuAIFailure(
        platform::makeError(std::string(platform::HttpErrorCode::cancelled), "the turn was cancelled"));
}

bool cancelled(const std::function<bool()>& isCancelled) {
    return isCancelled && isCancelled();
}

std::string firstCharacters(std::string_view text, std::size_t limit) {
    const GraphemeBoundaries characters(text);
    return std::string(text.substr(0, characters.count() > limit ? characters.offset(limit) : text.size()));
}

std::string toolText(const std::string& output) {
    if (GraphemeBoundaries::countOf(output) <= DovuAgentChatEngine::toolOutputLimit) {
        return output;
    }
    return firstCharacters(output, DovuAgentChatEngine::toolOutputLimit) + std::string(kTruncationMark);
}

const nlohmann::json* objectMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

std::string replyContent(const nlohmann::json& message) {
    const auto content = message.find("content");
    if (content == message.end()) {
        return {};
    }
    if (content->is_string()) {
        return content->get<std::string>();
    }
    if (!content->is_array()) {
        return {};
    }
    std::string joined;
    bool first = true;
    for (const auto& part : *content) {
        if (!part.is_object()) {
            continue;
        }
        if (const auto text = part.find("text"); text != part.end() && text->is_string()) {
            joined += (first ? "" : "\n") + text->get<std::string>();
            first = false;
        }
    }
    return joined;
}

} // namespace

DovuAgentChatEngine::DovuAgentChatEngine(std::shared_ptr<platform::HttpTransport> transport,
                                         DovuCreditsAccountManager& accountManager,
                                         DovuAIClient::BillingCallback onBillingUpdate)
    : m_transport(transport), m_client(std::move(transport), accountManager, std::move(onBillingUpdate)) {}

DovuAIResult<std::string>
DovuAgentChatEngine::runAgentLoop(const std::string& systemPrompt, const std::vector<DovuAgentChatMessage>& history,
                                  const std::string& userMessage, const std::vector<DovuAgentToolDefinition>& tools,
                                  const DovuAIConfig& config, const std::optional<std::string>& apiKey, int maxSteps,
                                  const StepCallback& onToolStep, const ToolExecutor& executeTool,
                                  std::function<bool()> isCancelled) const {
    auto conversation = nlohmann::json::array();
    conversation.push_back({{"role", "system"}, {"content", systemPrompt}});
    const auto windowStart = history.size() > historyWindow ? history.size() - historyWindow : 0;
    for (auto entry = history.begin() + static_cast<std::ptrdiff_t>(windowStart); entry != history.end(); ++entry) {
        if (entry->isError || DovuTextTrimming::trimmingWhitespaceAndNewlines(entry->text).empty()) {
            continue;
        }
        conversation.push_back({{"role", entry->role == DovuAgentChatMessage::Role::assistant ? "assistant" : "user"},
                                {"content", firstCharacters(entry->text, historyTextLimit)}});
    }
    conversation.push_back({{"role", "user"}, {"content", userMessage}});

    auto toolList = nlohmann::json::array();
    for (const auto& tool : tools) {
        toolList.push_back(tool.toOpenAIDictionary());
    }
    const int stepCap = std::clamp(maxSteps, 1, maximumSteps);

    for (int step = 0; step < stepCap; ++step) {
        if (cancelled(isCancelled)) {
            return cancelledFailure();
        }
        auto reply = sendSingleTurn(conversation, toolList, config, apiKey, true, isCancelled);
        if (!reply) {
            return reply.error();
        }
        std::vector<DovuAgentToolCall> calls = reply->calls;
        if (calls.empty()) {
            auto fallback = parseFallbackJSONToolCall(reply->content);
            if (!fallback) {
                const auto text = DovuTextTrimming::trimmingWhitespaceAndNewlines(reply->content);
                if (text.empty()) {
                    return dovuText("Done.", "Tamamlandı.", std::nullopt, DovuLanguage::current());
                }
                return std::string(text);
            }
            calls.push_back(std::move(*fallback));
        }

        // The model gets its tool calls back exactly as it wrote them, and answers in the form
        // they came in.
        const bool answerAsTools = !reply->raw.empty();
        if (answerAsTools) {
            nlohmann::json assistant = {{"role", "assistant"}, {"tool_calls", reply->raw}};
            if (!reply->content.empty()) {
                assistant["content"] = reply->content;
            }
            conversation.push_back(std::move(assistant));
        } else {
            conversation.push_back({{"role", "assistant"}, {"content", reply->content}});
        }

        std::optional<std::string> humanActionOutput;
        for (const auto& call : calls) {
            if (cancelled(isCancelled)) {
                return cancelledFailure();
            }
            const auto result = executeTool(call);
            const auto text = toolText(result.output);
            if (onToolStep) {
                onToolStep(DovuAgentStepRecord{platform::Uuid::random(), call.name, summarizeCall(call), result.ok,
                                               std::chrono::system_clock::now()});
            }
            if (answerAsTools) {
                conversation.push_back(
                    {{"role", "tool"}, {"tool_call_id", call.id}, {"name", call.name}, {"content", text}});
            } else {
                conversation.push_back(
                    {{"role", "user"}, {"content", "[Tool result for " + call.name + "]:\n" + text}});
            }
            if (result.requiresHumanAction) {
                humanActionOutput = result.output;
            }
        }
        // The user has to act before the model is asked again.
        if (humanActionOutput) {
            return *humanActionOutput;
        }
    }
    return dovuText("Reached maximum tool steps for this turn. Ask a follow-up to continue.",
                    "Bu tur için maksimum araç adımına ulaşıldı. Devam etmek için yeni bir talimat verebilirsiniz.",
                    std::nullopt, DovuLanguage::current());
}

DovuAIResult<DovuAgentChatEngine::SingleTurnResult>
DovuAgentChatEngine::sendSingleTurn(const nlohmann::json& messages, const nlohmann::json& tools,
                                    const DovuAIConfig& config, const std::optional<std::string>& apiKey,
                                    bool allowTools, const std::function<bool()>& isCancelled) const {
    nlohmann::json body = {{"model", config.model}, {"messages", messages}, {"stream", false}};
    if (allowTools && !tools.empty()) {
        body["tools"] = tools;
        if (config.provider != DovuAIProvider::ollamaLocal) {
            body["tool_choice"] = "auto";
        }
    }
    auto request = m_client.providerRequest(config, apiKey, body, false);
    if (!request) {
        return request.error();
    }
    request->isCancelled = isCancelled;
    auto response = m_transport->send(*request);
    if (!response) {
        if (response.error().code == platform::HttpErrorCode::cancelled) {
            return cancelledFailure();
        }
        return DovuAIFailure(response.error());
    }
    if (response->status < 200 || response->status > 299) {
        const bool mentionsTools = platform::Utf8::isValid(response->body) &&
                                   DovuUnicodeText::lowercased(response->body).find("tool") != std::string::npos;
        if (config.provider == DovuAIProvider::ollamaLocal && allowTools && response->status == 400 && mentionsTools) {
            return sendSingleTurn(messages, nlohmann::json::array(), config, apiKey, false, isCancelled);
        }
        return DovuAIFailure(DovuAIClient::parseHTTPError(response->status, response->body));
    }
    const auto object = platform::JsonText::parse(response->body);
    if (object.is_discarded() || !object.is_object()) {
        return DovuAIFailure(DovuAIClientError::of(Kind::emptyResponse));
    }
    if (config.provider == DovuAIProvider::ruvazevuCredits) {
        if (const auto balance = DovuAIClient::extractBillingBalance(&*response, &object); !balance.isEmpty()) {
            m_client.notifyBillingUpdate(balance);
        }
    }
    const auto readMessage = [](const nlohmann::json& message) {
        auto native = parseNativeToolCalls(message);
        return SingleTurnResult{replyContent(message), std::move(native.calls), std::move(native.raw)};
    };
    if (const auto choices = object.find("choices"); choices != object.end() && choices->is_array() &&
                                                     !choices->empty() && (*choices)[0].is_object() &&
                                                     !(*choices)[0].empty()) {
        if (const auto* message = objectMember((*choices)[0], "message")) {
            return readMessage(*message);
        }
    }
    if (const auto* message = objectMember(object, "message")) {
        auto result = readMessage(*message);
        if (const auto content = message->find("content"); content == message->end() || !content->is_string()) {
            result.content.clear();
        }
        return result;
    }
    if (const auto generated = object.find("response"); generated != object.end() && generated->is_string()) {
        return SingleTurnResult{generated->get<std::string>(), {}, {}};
    }
    return DovuAIFailure(DovuAIClientError::of(Kind::emptyResponse));
}

} // namespace dovu
