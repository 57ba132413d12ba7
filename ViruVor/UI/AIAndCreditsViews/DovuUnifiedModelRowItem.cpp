#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedModelRowItem.hpp"

#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"

namespace dovu {

bool DovuUnifiedModelRowItem::belongs(DovuAIModelFilterCategory category) const {
    switch (category) {
    case DovuAIModelFilterCategory::all:
        return true;
    case DovuAIModelFilterCategory::ruvazevu:
        return isRuvazevuManaged;
    case DovuAIModelFilterCategory::cloud:
        return !isLocal;
    case DovuAIModelFilterCategory::local:
        return isLocal;
    case DovuAIModelFilterCategory::installed:
        return isInstalledLocally;
    case DovuAIModelFilterCategory::reasoning:
        return supportsReasoning;
    case DovuAIModelFilterCategory::vision:
        return supportsVision;
    }
    return false;
}

std::string DovuUnifiedModelRowItem::tierLabel(DovuLanguage language) const {
    const auto t = [language](const char* en, const char* tr) { return dovuText(en, tr, std::nullopt, language); };
    if (isLocal) {
        return t("Free · Local", "Ücretsiz · Yerel");
    }
    if (isManagedAutoRouter) {
        return t("Smart · Economical", "Akıllı · Ekonomik");
    }
    if (!pricing) {
        return t("Credits / API", "Kredi / Anahtar");
    }
    const double input = pricing->inputPer1M.value_or(0);
    const double output = pricing->outputPer1M.value_or(0);
    if (input == 0 && output == 0) {
        return t("Free", "Ücretsiz");
    }
    if (!pricing->inputPer1M || input <= 0.35) {
        return t("Very Economical", "Çok Ekonomik");
    }
    if (input <= 1.25) {
        return t("Economical", "Ekonomik");
    }
    return input <= 4 ? t("Standard", "Standart") : t("Premium", "Üst Düzey");
}

bool DovuUnifiedModelRowItem::matches(DovuAIModelFilterCategory category, std::string_view query) const {
    if (!belongs(category)) {
        return false;
    }
    const auto needle = DovuUnicodeText::lowercased(DovuTextTrimming::trimmingWhitespaceAndNewlines(query));
    if (needle.empty()) {
        return true;
    }
    const auto contains = [&needle](std::string_view field) {
        return DovuUnicodeText::lowercased(field).find(needle) != std::string::npos;
    };
    if (contains(displayName) || contains(apiModelId) || contains(vendor) || contains(providerId) ||
        contains(summaryText)) {
        return true;
    }
    for (const auto& tag : tags) {
        if (contains(tag)) {
            return true;
        }
    }
    return false;
}

} // namespace dovu
