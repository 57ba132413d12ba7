#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// One of the suite's 37 interface languages. Reads like an enumeration (`DovuLanguage::de`,
// `switch (language)`) and carries the language's names and codes.
class DovuLanguage {
public:
    enum Value : std::uint8_t {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant,
    };
    static constexpr std::size_t count = 37;

    constexpr DovuLanguage(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // The key of the stored preference in the app's standard UserDefaults; its value is a
    // language code or systemPreferenceCode.
    static constexpr std::string_view defaultsKey = "com.ruvazevu.preferredLanguage";
    static constexpr std::string_view systemPreferenceCode = "system";

    // The language code, e.g. "pt-BR"; also the language's JSON form.
    std::string_view rawValue() const;
    // The identity of a language (its code); `id` itself names Indonesian.
    std::string_view identifier() const { return rawValue(); }
    std::string_view nativeName() const;
    std::string_view englishName() const;
    std::string displayName() const;
    bool isRTL() const;
    std::string_view shortCode() const;
    std::optional<DovuLanguage> fallbackParent() const;
    // The code as a locale identifier ("pt_BR", "zh_Hans").
    std::string localeIdentifier() const;

    // Exactly one of the 37 codes, compared case-sensitively.
    static std::optional<DovuLanguage> fromRawValue(std::string_view code);
    // Every language in declaration order.
    static const std::array<DovuLanguage, count>& allCases();
    // Every language by English name, compared case-insensitively by the user's collation: the
    // order of language pickers.
    static std::vector<DovuLanguage> sortedCases();

    // The language a tag such as "pt_BR", "zh-Hant-TW" or "iw" stands for, if any.
    static std::optional<DovuLanguage> match(std::string_view tag);
    // The first of `tags` (most preferred first) that matches, else English.
    static DovuLanguage resolve(const std::vector<std::string>& tags);
    // resolve() over the system's preferred languages.
    static DovuLanguage systemResolved();

    // The stored preference, trimmed; "system" when none is stored. Read on every call.
    static std::string storedPreferenceCode();
    static bool isFollowingSystem();
    // The effective interface language: the stored one, else the system's.
    static DovuLanguage current();
    // Stores `language` (unless the persistence guard is raised), preloads its catalog and
    // posts dovuLanguageDidChange.
    static void setCurrent(DovuLanguage language);
    // Stores "system", preloads the resolved system language and posts dovuLanguageDidChange.
    static void setFollowSystem();
    // Follows the system, then runs `body` with stored-preference writes suppressed, so a
    // selection handler that calls setCurrent inside it keeps "system" stored.
    static void applyFollowSystem(const std::function<void()>& body);

private:
    Value m_value;
};

// Posted on the default LocalNotificationCenter after the interface language changed; its object
// is the new effective DovuLanguage.
inline constexpr std::string_view dovuLanguageDidChange = "com.ruvazevu.languageDidChange";

} // namespace dovu

template <>
struct std::hash<dovu::DovuLanguage> {
    std::size_t operator()(dovu::DovuLanguage language) const noexcept {
        return std::hash<std::string_view>{}(language.rawValue());
    }
};

// A language is coded as its code. Decoding never fails on content: an empty string, "system",
// a value that is not a string or a code that matches nothing give the system language.
template <>
struct nlohmann::adl_serializer<dovu::DovuLanguage> {
    static void to_json(nlohmann::json& json, dovu::DovuLanguage language);
    static dovu::DovuLanguage from_json(const nlohmann::json& json);
};
