#include "ViruVor/Cloud/Feedback/DovuFeedbackError.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {
namespace {

std::string builtInHost() {
    const auto url = platform::Url::parse(DovuFeedbackService::defaultBaseURL);
    return url ? url->host : std::string(DovuFeedbackService::defaultBaseURL);
}

} // namespace

std::string DovuFeedbackError::errorDescription() const {
    const auto language = DovuLanguage::current();
    const auto n = std::to_string(m_limit);
    switch (m_case) {
    case Case::tooManyScreenshots:
        return dovuText("You can attach up to " + n + " screenshots.",
                        "En fazla " + n + " ekran görüntüsü ekleyebilirsiniz.", std::nullopt, language);
    case Case::screenshotTooLarge:
        return dovuText("Each screenshot must be smaller than " + n + " MB.",
                        "Her ekran görüntüsü en fazla " + n + " MB olabilir.", std::nullopt, language);
    case Case::serverRejected:
        return m_detail;
    case Case::networkFailure: {
        const auto host = builtInHost();
        return dovuText(
            "Could not reach " + host + " (" + m_detail + "). You can open the feedback page in your browser instead.",
            host + " adresine ulaşılamadı (" + m_detail + "). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.",
            std::nullopt, language);
    }
    case Case::invalidEndpoint:
        return dovuText("Feedback server address could not be resolved.", "Geri bildirim sunucu adresi çözümlenemedi.",
                        std::nullopt, language);
    case Case::invalidEmail:
        return dovuText("Please enter a valid email address.", "Lütfen geçerli bir e-posta adresi girin.", std::nullopt,
                        language);
    case Case::messageTooShort:
        return dovuText("Please write a bit more detail (at least 10 characters).",
                        "Lütfen en az 10 karakterlik kısa bir açıklama yazın.", std::nullopt, language);
    }
    return m_detail;
}

} // namespace dovu
