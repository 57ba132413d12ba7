#include "ViruVor/Cloud/CreditsAccount/DovuCreditsError.hpp"

#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/Distribution/DovuDistributionChannel.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {
namespace {

std::string portalHost() {
    std::string_view address = DovuCreditsAccountManager::defaultPortalURL;
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
    }
    return std::string(address.substr(0, address.find_first_of("/:?#")));
}

} // namespace

std::string DovuCreditsError::errorDescription() const {
    const bool appStore = DovuDistributionChannel::current() == DovuDistributionChannel::appStore;
    const std::string host = portalHost();
    switch (kind) {
    case Kind::insufficientCredits:
        if (appStore) {
            return dovuText("Insufficient Ruvazevu Credits. Switch to your own API key or local Ollama.",
                            "Ruvazevu Krediniz yetersiz. Kendi API anahtarınıza veya yerel Ollama'ya geçebilirsiniz.");
        }
        return dovuText(
            "Insufficient Ruvazevu Credits. Top up at " + host + " or switch to your own API key / local Ollama.",
            "Ruvazevu Krediniz yetersiz. " + host +
                " üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel Ollama'ya geçebilirsiniz.");
    case Kind::serverError:
        return "HTTP " + std::to_string(status) + ": " + message;
    case Kind::signInFailed:
        return message;
    case Kind::invalidGatewayURL:
        return dovuText("Invalid Ruvazevu API gateway URL.", "Geçersiz Ruvazevu API geçit adresi.");
    case Kind::notSignedIn:
        if (appStore) {
            return dovuText("Connect your Ruvazevu account first to use Ruvazevu Credits.",
                            "Ruvazevu Kredisi kullanmak için önce Ruvazevu hesabınızı bağlayın.");
        }
        return dovuText("Connect your " + host + " account first to use Ruvazevu Credits.",
                        "Ruvazevu Kredisi kullanmak için önce " + host + " hesabınızı bağlayın.");
    case Kind::unauthorized:
        if (appStore) {
            return dovuText("Your Ruvazevu session expired. Please sign in again.",
                            "Ruvazevu oturumunuzun süresi doldu. Lütfen yeniden oturum açın.");
        }
        return dovuText("Your Ruvazevu session expired. Please reconnect your " + host + " account.",
                        "Ruvazevu oturumunuzun süresi doldu. Lütfen " + host + " hesabınızı yeniden bağlayın.");
    case Kind::signInTimedOut:
        return dovuText("Browser sign-in timed out. Please try connecting again.",
                        "Tarayıcı bağlantısı zaman aşımına uğradı. Lütfen yeniden bağlanmayı deneyin.");
    case Kind::signInCancelled:
        return dovuText("Sign-in was cancelled.", "Hesap bağlantısı iptal edildi.");
    }
    return message;
}

std::string DovuCreditsFailure::localizedDescription() const {
    if (const auto* error = creditsError()) {
        return error->errorDescription();
    }
    return std::get<platform::Error>(reason).message;
}

} // namespace dovu
