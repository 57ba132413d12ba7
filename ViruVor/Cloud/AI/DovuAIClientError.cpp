#include "ViruVor/Cloud/AI/DovuAIClientError.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/Distribution/DovuDistributionChannel.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

namespace dovu {
namespace {

std::string trimmedText(const std::optional<std::string>& text) {
    return text ? std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(*text)) : std::string{};
}

std::string withDetail(std::string text, const std::optional<std::string>& detail) {
    if (auto trimmed = trimmedText(detail); !trimmed.empty()) {
        text += " (" + trimmed + ")";
    }
    return text;
}

// The text begins with the app's name in place of "This app" / "Bu uygulama" when one is known.
std::string named(const std::string& app, const char* defaultSubject, const std::string& rest) {
    return (app.empty() ? std::string(defaultSubject) : app) + rest;
}

} // namespace

std::string DovuAIClientError::localizedDescription(DovuLanguage language) const {
    const bool store = DovuDistributionChannel::current() == DovuDistributionChannel::appStore;
    const auto portal = platform::Url::parse(DovuCreditsAccountManager::defaultPortalURL)->host;
    const auto text = [language](const std::string& en, const std::string& tr) {
        return dovuText(en, tr, std::nullopt, language);
    };
    switch (kind) {
    case Kind::invalidEndpoint:
        return text("Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi.");
    case Kind::missingAPIKey:
        return text("API key or Ruvazevu credit token is required for this provider.",
                    "Bu sağlayıcı için API anahtarı veya Ruvazevu kredi jetonu gereklidir.");
    case Kind::emptyResponse:
        return text("Provider returned an empty response.", "Sağlayıcı boş yanıt döndürdü.");
    case Kind::httpError:
        return "HTTP " + std::to_string(statusCode) + ": " + message;
    case Kind::insufficientCredits:
        if (store) {
            return withDetail(text("Insufficient Ruvazevu Credits. Add credits in-app via the App Store, or switch to "
                                   "your own API key / local Ollama.",
                                   "Ruvazevu Krediniz yetersiz. Uygulama içinden App Store ile kredi yükleyebilir veya "
                                   "kendi API anahtarınıza / yerel Ollama'ya geçebilirsiniz."),
                              detail);
        }
        return withDetail(text("Insufficient Ruvazevu Credits. Top up at " + portal +
                                   "/en/credits or switch to your own API key / local Ollama.",
                               "Ruvazevu Krediniz yetersiz. " + portal +
                                   "/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel "
                                   "Ollama'ya geçebilirsiniz."),
                          detail);
    case Kind::appBudgetExceeded: {
        const auto name = trimmedText(app);
        if (store) {
            return withDetail(
                text(named(name, "This app",
                           " reached its Ruvazevu credit spending limit. Increase or remove the limit from the Credits "
                           "menu, or switch to your own API key / local Ollama."),
                     named(name, "Bu uygulama",
                           " için belirlediğiniz Ruvazevu kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi "
                           "menüsünden limiti artırabilir veya kendi API anahtarınıza / yerel Ollama'ya "
                           "geçebilirsiniz.")),
                detail);
        }
        return withDetail(
            text(named(name, "This app",
                       " reached its Ruvazevu credit spending limit. Increase or remove the limit from the Credits "
                       "menu or " +
                           portal + "/en/usage, or switch to your own API key / local Ollama."),
                 named(name, "Bu uygulama",
                       " için belirlediğiniz Ruvazevu kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi menüsünden "
                       "veya " +
                           portal +
                           "/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
                           "geçebilirsiniz.")),
            detail);
    }
    }
    return message;
}

std::string DovuAIFailure::localizedDescription() const {
    if (const auto* error = clientError()) {
        return error->errorDescription();
    }
    return std::get<platform::Error>(reason).message;
}

} // namespace dovu
