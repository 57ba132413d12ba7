#include "ViruVor/Cloud/AI/DovuAIProvider.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/Distribution/DovuDistributionChannel.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

std::string_view DovuAIProvider::rawValue() const {
    switch (m_value) {
    case ollamaLocal:
        return "ollamaLocal";
    case openAI:
        return "openAI";
    case ruvazevuCredits:
        return "ruvazevuCredits";
    }
    return "ollamaLocal";
}

std::optional<DovuAIProvider> DovuAIProvider::fromRawValue(std::string_view text) {
    for (const auto provider : allCases()) {
        if (provider.rawValue() == text) {
            return provider;
        }
    }
    return std::nullopt;
}

const std::array<DovuAIProvider, 3>& DovuAIProvider::allCases() {
    static constexpr std::array<DovuAIProvider, 3> cases{ollamaLocal, openAI, ruvazevuCredits};
    return cases;
}

std::string DovuAIProvider::displayName() const {
    switch (m_value) {
    case ollamaLocal:
        return dovuText("Local Ollama (100% Offline)", "Yerel Ollama (%100 Çevrimdışı)");
    case openAI:
        return dovuText("OpenAI-Compatible (BYO Key)", "OpenAI Uyumlu (Kendi Anahtarın)");
    case ruvazevuCredits:
        if (DovuDistributionChannel::current() == DovuDistributionChannel::appStore) {
            return dovuText("Ruvazevu Credits", "Ruvazevu Kredisi");
        }
        const auto host = platform::Url::parse(DovuCreditsAccountManager::defaultPortalURL)->host;
        return dovuText("Ruvazevu Credits (" + host + ")", "Ruvazevu Kredisi (" + host + ")");
    }
    return {};
}

std::string DovuAIProvider::defaultEndpoint() const {
    switch (m_value) {
    case ollamaLocal:
        return "http://127.0.0.1:11434/api/chat";
    case openAI:
        return openAIEndpoint;
    case ruvazevuCredits:
        return DovuCreditsAccountManager::shared().resolvedGatewayURL() + "/v1/ai/chat/completions";
    }
    return {};
}

std::string_view DovuAIProvider::defaultModel() const {
    switch (m_value) {
    case ollamaLocal:
        return "llama3.2";
    case openAI:
        return "gpt-4o-mini";
    case ruvazevuCredits:
        return "ruvazevu-auto";
    }
    return {};
}

} // namespace dovu
