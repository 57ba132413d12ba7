#include "ViruVor/UI/AIAndCreditsViews/DovuAPIKeyEntry.hpp"

#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

namespace dovu {

bool DovuAPIKeyEntry::canSave() const {
    return !DovuTextTrimming::trimmingWhitespaceAndNewlines(input).empty();
}

void DovuAPIKeyEntry::save(const DovuSaveAPIKey& onSave, DovuLanguage language) {
    const std::string key(DovuTextTrimming::trimmingWhitespaceAndNewlines(input));
    if (key.empty() || !onSave) {
        return;
    }
    if (onSave(key)) {
        input.clear();
        feedback =
            DovuAPIKeyFeedback{dovuText("API key saved.", "API anahtarı kaydedildi.", std::nullopt, language), true};
    } else {
        feedback = DovuAPIKeyFeedback{
            dovuText("The API key could not be saved.", "API anahtarı kaydedilemedi.", std::nullopt, language), false};
    }
}

void DovuAPIKeyEntry::clear(const DovuClearAPIKey& onClear, DovuLanguage language) {
    if (!onClear) {
        return;
    }
    if (onClear()) {
        input.clear();
        feedback =
            DovuAPIKeyFeedback{dovuText("API key removed.", "API anahtarı silindi.", std::nullopt, language), true};
    } else {
        feedback = DovuAPIKeyFeedback{
            dovuText("The API key could not be removed.", "API anahtarı silinemedi.", std::nullopt, language), false};
    }
}

} // namespace dovu
