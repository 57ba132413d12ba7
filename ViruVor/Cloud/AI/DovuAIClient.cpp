#include "ViruVor/Cloud/AI/DovuAIClient.hpp"

#include "Platform/Core/Network/HttpTransport.hpp"
#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "Platform/Core/Text/Utf8.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountStore.hpp"
#include "ViruVor/Localization/GraphemeBoundaries.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

#include <charconv>
#include <cmath>

namespace dovu {
namespace {

constexpr std::size_t kErrorBodyLimit = 8192;

std::string trimmedText(std::string_view text) {
    return std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(text));
}

std::optional<std::string> textAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

const nlohmann::json* objectAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

const nlohmann::json* firstChoice(const nlohmann::json& object) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find("choices");
    if (it == object.end() || !it->is_array() || it->empty() || !(*it)[0].is_object()) {
        return nullptr;
    }
    return &(*it)[0];
}

// "text" parts of a content array, joined by `separator`.
std::string joinedParts(const nlohmann::json& parts, std::string_view separator) {
    std::string joined;
    bool first = true;
    for (const auto& part : parts) {
        if (auto text = textAt(part, "text")) {
            if (!first) {
                joined += separator;
            }
            joined += *text;
            first = false;
        }
    }
    return joined;
}

bool isArrayOfObjects(const nlohmann::json& value) {
    if (!value.is_array()) {
        return false;
    }
    for (const auto& element : value) {
        if (!element.is_object()) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> extractNonStreamingContent(const nlohmann::json& object) {
    if (const auto* choice = firstChoice(object)) {
        if (const auto* message = objectAt(*choice, "message")) {
            const auto content = message->find("content");
            if (content != message->end() && content->is_string()) {
                return trimmedText(content->get<std::string>());
            }
            if (content != message->end() && isArrayOfObjects(*content)) {
                if (auto joined = joinedParts(*content, "\n"); !joined.empty()) {
                    return trimmedText(joined);
                }
            }
        }
    }
    if (const auto* message = objectAt(object, "message")) {
        if (auto content = textAt(*message, "content")) {
            return trimmedText(*content);
        }
    }
    if (auto response = textAt(object, "response")) {
        return trimmedText(*response);
    }
    return std::nullopt;
}

std::optional<std::string> extractOllamaStreamDelta(const nlohmann::json& object) {
    if (const auto* message = objectAt(object, "message")) {
        if (auto content = textAt(*message, "content")) {
            return content;
        }
    }
    return textAt(object, "response");
}

std::optional<std::string> extractOpenAIStreamDelta(const nlohmann::json& object) {
    const auto* choice = firstChoice(object);
    if (choice == nullptr) {
        return std::nullopt;
    }
    if (const auto* delta = objectAt(*choice, "delta")) {
        const auto content = delta->find("content");
        if (content != delta->end() && content->is_string()) {
            return content->get<std::string>();
        }
        if (content != delta->end() && isArrayOfObjects(*content)) {
            auto joined = joinedParts(*content, "");
            return joined.empty() ? std::nullopt : std::optional(joined);
        }
    }
    if (const auto* message = objectAt(*choice, "message")) {
        if (auto content = textAt(*message, "content")) {
            return content;
        }
    }
    return textAt(*choice, "text");
}

// Numbers on the wire are read without the process locale.
std::optional<double> parseFiniteDouble(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    double number = 0;
    if (value->is_number()) {
        number = value->get<double>();
    } else if (value->is_string()) {
        const auto text = trimmedText(value->get<std::string>());
        const auto* begin = text.data();
        const auto* end = text.data() + text.size();
        const auto result = std::from_chars(begin, end, number);
        if (text.empty() || result.ec != std::errc{} || result.ptr != end) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<double> parseFiniteDouble(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const nlohmann::json value = *text;
    return parseFiniteDouble(&value);
}

nlohmann::json parsedObject(std::string_view body) {
    auto json = platform::JsonText::parse(body);
    if (!json.is_object()) {
        return nullptr;
    }
    return json;
}

// Splits a byte stream into lines (LF, CRLF or CR), keeping an unfinished line for the next
// chunk, so a line or a character cut between chunks arrives whole. Each byte is looked at
// once, and an unfinished line may grow only to maximumLineLength.
class LineSplitter {
public:
    static constexpr std::size_t maximumLineLength = 1024 * 1024;
    enum class Outcome { more, stopped, lineTooLong };

    template <typename OnLine>
    Outcome feed(std::string_view chunk, OnLine&& onLine) {
        while (!chunk.empty()) {
            const auto end = chunk.find_first_of("\r\n");
            const auto piece = chunk.substr(0, end);
            if (m_pending.size() + piece.size() > maximumLineLength) {
                return Outcome::lineTooLong;
            }
            if (end == std::string_view::npos) {
                m_pending.append(piece);
                return Outcome::more;
            }
            std::string_view line = piece;
            if (!m_pending.empty()) {
                m_pending.append(piece);
                line = m_pending;
            }
            const bool goOn = onLine(line);
            m_pending.clear();
            if (!goOn) {
                return Outcome::stopped;
            }
            chunk.remove_prefix(end + 1);
        }
        return Outcome::more;
    }
    template <typename OnLine>
    bool finish(OnLine&& onLine) {
        if (m_pending.empty()) {
            return true;
        }
        const auto last = std::exchange(m_pending, {});
        return onLine(std::string_view(last));
    }

private:
    std::string m_pending;
};

} // namespace

DovuAIClient::DovuAIClient(std::shared_ptr<platform::HttpTransport> transport,
                           DovuCreditsAccountManager& accountManager, BillingCallback onBillingUpdate,
                           IdleLimits idleLimits)
    : m_transport(std::move(transport)), m_accountManager(accountManager),
      m_onBillingUpdate(std::move(onBillingUpdate)), m_idleLimits(idleLimits) {}

DovuAIResult<platform::HttpRequest> DovuAIClient::providerRequest(const DovuAIConfig& config,
                                                                  const std::optional<std::string>& apiKey,
                                                                  const nlohmann::json& body, bool stream) const {
    const auto endpoint = platform::Url::parse(config.endpointURL);
    if (!endpoint) {
        return DovuAIFailure(DovuAIClientError::of(DovuAIClientError::Kind::invalidEndpoint));
    }
    // A key or the account token travels only encrypted, or to a server on this machine.
    if (config.provider != DovuAIProvider::ollamaLocal && !endpoint->isSecureOrLoopback()) {
        return DovuAIFailure(DovuAIClientError::of(DovuAIClientError::Kind::invalidEndpoint));
    }
    const auto key = apiKey ? trimmedText(*apiKey) : std::string{};
    std::optional<std::string> token;
    switch (config.provider) {
    case DovuAIProvider::ollamaLocal:
        break;
    case DovuAIProvider::openAI:
        if (key.empty()) {
            return DovuAIFailure(DovuAIClientError::of(DovuAIClientError::Kind::missingAPIKey));
        }
        token = key;
        break;
    case DovuAIProvider::ruvazevuCredits:
        if (!key.empty()) {
            token = key;
            break;
        }
        // The saved account token goes only to the gateway it was saved for.
        if (const auto gateway = platform::Url::parse(m_accountManager.resolvedGatewayURL());
            gateway && gateway->sameOrigin(*endpoint)) {
            token = m_accountManager.savedToken();
        }
        if (!token || token->empty()) {
            return DovuAIFailure(DovuAIClientError::of(DovuAIClientError::Kind::missingAPIKey));
        }
        break;
    }

    platform::HttpRequest request;
    request.method = "POST";
    request.url = config.endpointURL;
    request.timeout = stream ? m_idleLimits.streaming : m_idleLimits.oneShot;
    request.timeoutKind = platform::HttpTimeoutKind::idle;
    request.headers.emplace_back("Content-Type", "application/json");
    if (stream && config.provider != DovuAIProvider::ollamaLocal) {
        request.headers.emplace_back("Accept", "text/event-stream");
    }
    if (token) {
        request.headers.emplace_back("Authorization", "Bearer " + *token);
    }
    if (config.provider == DovuAIProvider::ruvazevuCredits) {
        request.headers.emplace_back("X-Zizivo-App", m_accountManager.currentAppHeader());
    }
    try {
        request.body = body.dump();
    } catch (const nlohmann::json::exception& error) {
        return DovuAIFailure(platform::makeError("encoding", error.what()));
    }
    return request;
}

DovuAIResult<platform::HttpRequest>
DovuAIClient::buildRequest(const std::string& systemPrompt, const std::string& userPrompt, const DovuAIConfig& config,
                           const std::optional<std::string>& apiKey, bool stream) const {
    nlohmann::json body = {
        {"model", config.model},
        {"messages", {{{"role", "system"}, {"content", systemPrompt}}, {{"role", "user"}, {"content", userPrompt}}}}};
    if (stream) {
        body["stream"] = true;
    } else if (config.provider == DovuAIProvider::ollamaLocal) {
        body["stream"] = false;
    }
    return providerRequest(config, apiKey, body, stream);
}

DovuAIResult<std::string> DovuAIClient::complete(const std::string& systemPrompt, const std::string& userPrompt,
                                                 const DovuAIConfig& config,
                                                 const std::optional<std::string>& apiKey) const {
    auto request = buildRequest(systemPrompt, userPrompt, config, apiKey, false);
    if (!request) {
        return request.error();
    }
    auto reply = m_transport->send(*request);
    if (!reply) {
        return DovuAIFailure(reply.error());
    }
    if (reply->status < 200 || reply->status > 299) {
        return DovuAIFailure(parseHTTPError(reply->status, reply->body));
    }
    const auto object = parsedObject(reply->body);
    if (config.provider == DovuAIProvider::ruvazevuCredits) {
        if (const auto balance = extractBillingBalance(&*reply, object.is_object() ? &object : nullptr);
            !balance.isEmpty()) {
            notifyBillingUpdate(balance);
        }
    }
    if (object.is_object()) {
        if (auto content = extractNonStreamingContent(object)) {
            return *content;
        }
    }
    return DovuAIFailure(DovuAIClientError::of(DovuAIClientError::Kind::emptyResponse));
}

DovuAIResult<void> DovuAIClient::completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                                                   const DovuAIConfig& config, const std::optional<std::string>& apiKey,
                                                   const std::function<bool(std::string_view)>& onDelta,
                                                   std::function<bool()> isCancelled) const {
    auto request = buildRequest(systemPrompt, userPrompt, config, apiKey, true);
    if (!request) {
        return request.error();
    }
    request->isCancelled = isCancelled;

    const bool gateway = config.provider == DovuAIProvider::ruvazevuCredits;
    const bool ollama = config.provider == DovuAIProvider::ollamaLocal;
    int status = 0;
    std::string errorBody;
    DovuBillingBalance held;
    LineSplitter lines;
    bool finished = false; // "[DONE]" or "done": true
    bool consumerStopped = false;
    bool lineTooLong = false;

    const auto handleLine = [&](std::string_view rawLine) {
        const auto line = trimmedText(rawLine);
        if (line.empty()) {
            return true;
        }
        std::string_view payload = line;
        if (!ollama) {
            if (line.starts_with("data:")) {
                payload = DovuTextTrimming::trimmingWhitespaceAndNewlines(std::string_view(line).substr(5));
                if (payload == "[DONE]") {
                    finished = true;
                    return false;
                }
            } else if (!line.starts_with('{')) {
                return true; // comments, event:, id:, retry: and anything else
            }
        }
        const auto object = parsedObject(payload);
        if (!object.is_object()) {
            return true;
        }
        if (gateway) {
            const auto balance = extractBillingBalance(nullptr, &object);
            if (balance.availableUSD) {
                held.availableUSD = balance.availableUSD;
            }
            if (balance.creditsAvailable) {
                held.creditsAvailable = balance.creditsAvailable;
            }
        }
        const auto delta = ollama ? extractOllamaStreamDelta(object) : extractOpenAIStreamDelta(object);
        if (delta && !delta->empty() && !onDelta(*delta)) {
            consumerStopped = true;
            return false;
        }
        if (ollama && object.contains("done") && object["done"].is_boolean() && object["done"].get<bool>()) {
            finished = true;
            return false;
        }
        return true;
    };

    auto result = m_transport->stream(
        *request,
        [&](const platform::HttpResponse& head) {
            status = head.status;
            if (gateway && status >= 200 && status <= 299) {
                held = extractBillingBalance(&head, nullptr);
            }
        },
        [&](std::string_view chunk) {
            if (status < 200 || status > 299) {
                errorBody.append(chunk.substr(0, kErrorBodyLimit - errorBody.size()));
                return errorBody.size() < kErrorBodyLimit;
            }
            if (isCancelled && isCancelled()) {
                consumerStopped = true;
                return false;
            }
            const auto outcome = lines.feed(chunk, handleLine);
            lineTooLong = outcome == LineSplitter::Outcome::lineTooLong;
            return outcome == LineSplitter::Outcome::more;
        });
    if (!result) {
        if (result.error().code == platform::HttpErrorCode::cancelled) {
            return {};
        }
        return DovuAIFailure(result.error());
    }
    if (status < 200 || status > 299) {
        // Cut on a character boundary so the body still reads as text.
        errorBody.resize(errorBody.size() - platform::Utf8::incompleteTailLength(errorBody));
        return DovuAIFailure(parseHTTPError(status, errorBody));
    }
    if (consumerStopped) {
        return {};
    }
    if (lineTooLong) {
        // A reply that never ends its line would otherwise be held in memory whole.
        return DovuAIFailure(platform::makeError(std::string(platform::HttpErrorCode::tooLarge),
                                                 "a line of the reply stream is longer than 1 MiB"));
    }
    if (!finished) {
        lines.finish(handleLine);
        if (consumerStopped) {
            return {};
        }
    }
    if (gateway && !held.isEmpty()) {
        notifyBillingUpdate(held);
    }
    return {};
}

DovuAIClientError DovuAIClient::parseHTTPError(int statusCode, std::string_view body) {
    const auto raw = platform::Utf8::isValid(body) ? trimmedText(body) : std::string{};
    const auto object = parsedObject(body);
    const auto* errorObject = objectAt(object, "error");
    const auto firstText = [](std::initializer_list<std::optional<std::string>> candidates) {
        for (const auto& candidate : candidates) {
            if (candidate) {
                return candidate;
            }
        }
        return std::optional<std::string>{};
    };
    const auto nested = [errorObject](const char* key) {
        return errorObject != nullptr ? textAt(*errorObject, key) : std::nullopt;
    };
    const auto code = firstText({textAt(object, "error"), nested("code"), nested("type"), textAt(object, "code")});
    const auto message = firstText({textAt(object, "message"), nested("message")});
    const auto app = firstText({textAt(object, "app"), nested("app")});

    if (statusCode == 402) {
        if ((code && lowercasedAscii(*code) == "app_budget_exceeded") ||
            lowercasedAscii(raw).find("app_budget_exceeded") != std::string::npos) {
            return DovuAIClientError::appBudgetExceeded(app, message);
        }
        return DovuAIClientError::insufficientCredits(message);
    }
    std::string text = message && !message->empty() ? *message : code && !code->empty() ? *code : raw;
    const GraphemeBoundaries characters(text);
    if (characters.count() > 300) {
        text.resize(characters.offset(300));
    }
    return DovuAIClientError::httpError(statusCode, text);
}

DovuBillingBalance DovuAIClient::extractBillingBalance(const platform::HttpResponse* response,
                                                       const nlohmann::json* object) {
    DovuBillingBalance balance;
    if (object != nullptr) {
        if (const auto* billing = objectAt(*object, "ruvazevu_billing")) {
            const auto field = [billing](const char* key) -> const nlohmann::json* {
                const auto it = billing->find(key);
                return it == billing->end() ? nullptr : &*it;
            };
            balance.availableUSD = parseFiniteDouble(field("available_usd"));
            if (!balance.availableUSD) {
                if (auto micros = parseFiniteDouble(field("available_micros"))) {
                    balance.availableUSD = *micros / 1'000'000.0;
                }
            }
            balance.creditsAvailable = parseFiniteDouble(field("credits_available"));
        }
    }
    if (response != nullptr) {
        if (!balance.availableUSD) {
            balance.availableUSD = parseFiniteDouble(response->header("X-Zizivo-Available-Usd"));
        }
        if (!balance.creditsAvailable) {
            balance.creditsAvailable = parseFiniteDouble(response->header("X-Zizivo-Credits-Available"));
        }
    }
    return balance;
}

void DovuAIClient::notifyBillingUpdate(const DovuBillingBalance& balance) const {
    if (m_onBillingUpdate) {
        m_onBillingUpdate(balance.availableUSD, balance.creditsAvailable);
        return;
    }
    if (auto* store = DovuCreditsAccountStore::shared()) {
        store->postLiveBillingBalance(balance.availableUSD, balance.creditsAvailable);
    }
}

} // namespace dovu
