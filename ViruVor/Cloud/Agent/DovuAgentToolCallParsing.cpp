#include "ViruVor/Cloud/Agent/DovuAgentChatEngine.hpp"

#include "Platform/Core/Identity/Uuid.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/Localization/GraphemeBoundaries.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"

#include <array>

namespace dovu {
namespace {

constexpr std::string_view kMask = "\u2022\u2022\u2022\u2022";
constexpr std::string_view kEllipsis = "\u2026";
constexpr std::size_t kSummaryValueLimit = 36;
constexpr std::size_t kSummaryArgumentCount = 2;

// Keys whose values are secrets; matched anywhere in the lower-cased key.
constexpr std::array<std::string_view, 3> kSecretKeyWords = {"password", "secret", "token"};

std::string trimmed(std::string_view text) {
    return std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(text));
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isSecretKey(std::string_view key) {
    const auto lowered = DovuUnicodeText::lowercased(key);
    for (const auto word : kSecretKeyWords) {
        if (contains(lowered, word)) {
            return true;
        }
    }
    return false;
}

std::string cut(std::string text, std::size_t limit) {
    const GraphemeBoundaries characters(text);
    if (characters.count() <= limit) {
        return text;
    }
    text.resize(characters.offset(limit));
    return text + std::string(kEllipsis);
}

nlohmann::json parsedOrDiscarded(std::string_view text) {
    return platform::JsonText::parse(text);
}

// Arguments nested too deep to hold are left out like arguments that do not parse.
AnySendableValue::Object argumentsOf(const nlohmann::json& object) {
    try {
        return AnySendableValue::objectFromFoundation(object);
    } catch (const DovuJsonDecodingError&) {
        return {};
    }
}

} // namespace

DovuAgentChatEngine::NativeToolCalls DovuAgentChatEngine::parseNativeToolCalls(const nlohmann::json& message) {
    NativeToolCalls result;
    if (!message.is_object()) {
        return result;
    }
    const auto list = message.find("tool_calls");
    if (list == message.end() || !list->is_array()) {
        return result;
    }
    for (const auto& element : *list) {
        if (!element.is_object()) {
            // A list with other kinds in it is not a list of calls.
            result.raw.clear();
            return result;
        }
    }
    for (const auto& element : *list) {
        result.raw.push_back(element);
        const auto function = element.find("function");
        if (function == element.end() || !function->is_object()) {
            continue;
        }
        const auto name = function->find("name");
        if (name == function->end() || !name->is_string()) {
            continue;
        }
        const auto id = element.find("id");
        DovuAgentToolCall call{id != element.end() && id->is_string() ? id->get<std::string>()
                                                                      : platform::Uuid::random().string(),
                               name->get<std::string>(),
                               {}};
        if (const auto arguments = function->find("arguments"); arguments != function->end()) {
            if (arguments->is_string()) {
                if (const auto parsed = parsedOrDiscarded(arguments->get<std::string>()); parsed.is_object()) {
                    call.arguments = argumentsOf(parsed);
                }
            } else if (arguments->is_object()) {
                call.arguments = argumentsOf(*arguments);
            }
        }
        result.calls.push_back(std::move(call));
    }
    return result;
}

std::optional<DovuAgentToolCall> DovuAgentChatEngine::parseFallbackJSONToolCall(std::string_view text) {
    const auto reply = trimmed(text);
    if (!contains(reply, "\"tool\"")) {
        return std::nullopt;
    }
    std::optional<std::string> candidate;
    if (const auto open = reply.find("```json"); open != std::string::npos) {
        const auto start = open + 7;
        if (const auto close = reply.find("```", start); close != std::string::npos) {
            candidate = trimmed(std::string_view(reply).substr(start, close - start));
        }
    }
    if (!candidate) {
        if (reply.empty() || reply.front() != '{' || reply.back() != '}') {
            return std::nullopt;
        }
        candidate = reply;
    }
    const auto object = parsedOrDiscarded(*candidate);
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto tool = object.find("tool");
    if (tool == object.end() || !tool->is_string()) {
        return std::nullopt;
    }
    auto name = trimmed(tool->get<std::string>());
    if (name.empty()) {
        return std::nullopt;
    }
    DovuAgentToolCall call{platform::Uuid::random().string(), std::move(name), {}};
    if (const auto arguments = object.find("arguments"); arguments != object.end() && arguments->is_object()) {
        call.arguments = argumentsOf(*arguments);
    }
    return call;
}

std::string DovuAgentChatEngine::summarizeCall(const DovuAgentToolCall& call) {
    if (call.arguments.empty()) {
        return call.name;
    }
    std::string pieces;
    std::size_t shown = 0;
    for (const auto& [key, value] : call.arguments) {
        if (shown == kSummaryArgumentCount) {
            break;
        }
        std::string valueText;
        if (isSecretKey(key)) {
            valueText = kMask;
        } else if (auto text = value.stringValue()) {
            valueText = cut(std::move(*text), kSummaryValueLimit);
        } else {
            valueText = kEllipsis;
        }
        pieces += (shown == 0 ? "" : ", ") + key + "=" + valueText;
        ++shown;
    }
    return call.name + "(" + pieces + ")";
}

std::string DovuAgentChatEngine::friendlyErrorMessage(const DovuAIFailure& failure, DovuLanguage language) {
    if (const auto* clientError = failure.clientError()) {
        return clientError->localizedDescription(language);
    }
    const auto& description = std::get<platform::Error>(failure.reason).message;
    const auto lowered = DovuUnicodeText::lowercased(description);
    // libcurl says "Couldn't connect to server" where other stacks say "could not connect".
    for (const auto marker : {"11434", "1234", "could not connect", "couldn't connect", "connection refused"}) {
        if (contains(lowered, marker)) {
            return dovuText("Could not reach your local AI server (Ollama / LM Studio). Start it or switch to "
                            "Ruvazevu Credits in AI Settings.",
                            "Yerel AI motoruna (Ollama / LM Studio) ulaşılamadı. Uygulamanın açık olduğundan emin "
                            "olun veya AI Ayarları'ndan Ruvazevu Kredisi seçin.",
                            std::nullopt, language);
        }
    }
    for (const auto marker : {"401", "unauthorized", "invalid_api_key"}) {
        if (contains(lowered, marker)) {
            return dovuText("Authentication failed. Check your Ruvazevu sign-in or API key in Settings → AI "
                            "Assistant.",
                            "Kimlik doğrulama başarısız. Ayarlar → AI Asistan bölümünden Ruvazevu oturumunuzu veya "
                            "API anahtarınızı kontrol edin.",
                            std::nullopt, language);
        }
    }
    return description;
}

} // namespace dovu
