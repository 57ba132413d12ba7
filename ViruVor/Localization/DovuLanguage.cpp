#include "ViruVor/Localization/DovuLanguage.hpp"

#include <utility>

namespace dovu {
namespace {

struct LanguageRow {
    std::string_view code;
    std::string_view nativeName;
    std::string_view englishName;
    bool rtl;
    std::string_view shortCode;
};

constexpr std::array<LanguageRow, DovuLanguage::count> kRows{{
    {"ar", "العربية", "Arabic", true, "AR"},
    {"az", "Azərbaycanca", "Azerbaijani", false, "AZ"},
    {"bg", "Български", "Bulgarian", false, "BG"},
    {"ca", "Català", "Catalan", false, "CA"},
    {"cs", "Čeština", "Czech", false, "CS"},
    {"da", "Dansk", "Danish", false, "DA"},
    {"de", "Deutsch", "German", false, "DE"},
    {"el", "Ελληνικά", "Greek", false, "EL"},
    {"en", "English", "English", false, "EN"},
    {"es", "Español", "Spanish", false, "ES"},
    {"fa", "فارسی", "Persian", true, "FA"},
    {"fi", "Suomi", "Finnish", false, "FI"},
    {"fr", "Français", "French", false, "FR"},
    {"he", "עברית", "Hebrew", true, "HE"},
    {"hi", "हिन्दी", "Hindi", false, "HI"},
    {"hr", "Hrvatski", "Croatian", false, "HR"},
    {"hu", "Magyar", "Hungarian", false, "HU"},
    {"id", "Bahasa Indonesia", "Indonesian", false, "ID"},
    {"it", "Italiano", "Italian", false, "IT"},
    {"ja", "日本語", "Japanese", false, "JA"},
    {"ko", "한국어", "Korean", false, "KO"},
    {"ms", "Bahasa Melayu", "Malay", false, "MS"},
    {"nb", "Norsk Bokmål", "Norwegian Bokmål", false, "NB"},
    {"nl", "Nederlands", "Dutch", false, "NL"},
    {"pl", "Polski", "Polish", false, "PL"},
    {"pt-BR", "Português (Brasil)", "Portuguese (Brazil)", false, "PT"},
    {"pt-PT", "Português (Portugal)", "Portuguese (Portugal)", false, "PT-PT"},
    {"ro", "Română", "Romanian", false, "RO"},
    {"ru", "Русский", "Russian", false, "RU"},
    {"sk", "Slovenčina", "Slovak", false, "SK"},
    {"sv", "Svenska", "Swedish", false, "SV"},
    {"th", "ไทย", "Thai", false, "TH"},
    {"tr", "Türkçe", "Turkish", false, "TR"},
    {"uk", "Українська", "Ukrainian", false, "UK"},
    {"vi", "Tiếng Việt", "Vietnamese", false, "VI"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)", false, "ZH"},
    {"zh-Hant", "繁體中文", "Chinese (Traditional)", false, "ZH-TW"},
}};

const LanguageRow& row(DovuLanguage language) {
    return kRows[static_cast<std::size_t>(static_cast<DovuLanguage::Value>(language))];
}

} // namespace

std::string_view DovuLanguage::rawValue() const { return row(*this).code; }
std::string_view DovuLanguage::nativeName() const { return row(*this).nativeName; }
std::string_view DovuLanguage::englishName() const { return row(*this).englishName; }
bool DovuLanguage::isRTL() const { return row(*this).rtl; }
std::string_view DovuLanguage::shortCode() const { return row(*this).shortCode; }

std::string DovuLanguage::displayName() const {
    // Only English has equal names; their case never differs, so plain comparison suffices.
    if (nativeName() == englishName()) {
        return std::string(nativeName());
    }
    return std::string(nativeName()) + " (" + std::string(englishName()) + ")";
}

std::optional<DovuLanguage> DovuLanguage::fallbackParent() const {
    switch (m_value) {
    case ptPT:
        return DovuLanguage(ptBR);
    case zhHant:
        return DovuLanguage(zhHans);
    default:
        return std::nullopt;
    }
}

std::optional<DovuLanguage> DovuLanguage::fromRawValue(std::string_view code) {
    for (const auto language : allCases()) {
        if (language.rawValue() == code) {
            return language;
        }
    }
    return std::nullopt;
}

const std::array<DovuLanguage, DovuLanguage::count>& DovuLanguage::allCases() {
    static constexpr auto cases = []<std::size_t... Index>(std::index_sequence<Index...>) {
        return std::array<DovuLanguage, count>{DovuLanguage(static_cast<Value>(Index))...};
    }(std::make_index_sequence<count>{});
    return cases;
}

} // namespace dovu
