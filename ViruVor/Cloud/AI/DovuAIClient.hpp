#pragma once

#include "ViruVor/Cloud/AI/DovuAIClientError.hpp"
#include "ViruVor/Cloud/AI/DovuAIConfig.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class HttpTransport;
struct HttpRequest;
struct HttpResponse;
} // namespace platform

namespace dovu {

class DovuCreditsAccountManager;

// The live balance a gateway reply reports.
struct DovuBillingBalance {
    std::optional<double> availableUSD;
    std::optional<double> creditsAvailable;

    bool operator==(const DovuBillingBalance&) const = default;
    bool isEmpty() const { return !availableUSD && !creditsAvailable; }
};

// How long a chat request may go without a byte moving either way before it fails with
// "timedOut". They limit silences, not lengths: a reply that keeps arriving is never cut.
struct DovuAIIdleLimits {
    std::chrono::milliseconds oneShot{90'000};
    std::chrono::milliseconds streaming{180'000};
};

// Chat completions with one system and one user prompt, for local Ollama, OpenAI-compatible
// endpoints and the credits gateway. Calls block (run them off the UI thread); the client holds
// no mutable state, so any number of calls may run at once.
class DovuAIClient {
public:
    using BillingCallback =
        std::function<void(std::optional<double> availableUSD, std::optional<double> creditsAvailable)>;

    using IdleLimits = DovuAIIdleLimits;

    // Without `onBillingUpdate`, balances go to the shared credits store on its UI thread.
    DovuAIClient(std::shared_ptr<platform::HttpTransport> transport, DovuCreditsAccountManager& accountManager,
                 BillingCallback onBillingUpdate = {}, IdleLimits idleLimits = {});

    DovuAIResult<std::string> complete(const std::string& systemPrompt, const std::string& userPrompt,
                                       const DovuAIConfig& config, const std::optional<std::string>& apiKey) const;

    // Hands each piece of the reply to `onDelta` as it arrives; returning false stops the
    // transfer, and the call ends normally. So does `isCancelled` returning true.
    DovuAIResult<void> completeStreaming(const std::string& systemPrompt, const std::string& userPrompt,
                                         const DovuAIConfig& config, const std::optional<std::string>& apiKey,
                                         const std::function<bool(std::string_view delta)>& onDelta,
                                         std::function<bool()> isCancelled = {}) const;

    // A POST of `body` to the configured endpoint with the provider's credential and headers and
    // the idle limit of its kind; the agent's requests go through here too.
    DovuAIResult<platform::HttpRequest> providerRequest(const DovuAIConfig& config,
                                                        const std::optional<std::string>& apiKey,
                                                        const nlohmann::json& body, bool stream) const;
    // To the host's callback when it gave one, else posted to the shared credits store.
    void notifyBillingUpdate(const DovuBillingBalance& balance) const;

    static DovuAIClientError parseHTTPError(int statusCode, std::string_view body);
    static DovuBillingBalance extractBillingBalance(const platform::HttpResponse* response,
                                                    const nlohmann::json* object);

private:
    DovuAIResult<platform::HttpRequest> buildRequest(const std::string& systemPrompt, const std::string& userPrompt,
                                                     const DovuAIConfig& config,
                                                     const std::optional<std::string>& apiKey, bool stream) const;

    std::shared_ptr<platform::HttpTransport> m_transport;
    DovuCreditsAccountManager& m_accountManager;
    BillingCallback m_onBillingUpdate;
    IdleLimits m_idleLimits;
};

} // namespace dovu
