#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// One of the suite's 37 interface languages. Reads like an enumeration (`DovuLanguage::de`,
// `switch (language)`) and carries the language's names and codes.
class DovuLanguage {
public:
    enum Value : std::uint8_t {
        ar, az, bg, ca, cs, da, de, el, en, es, fa, fi, fr, he, hi, hr, hu, id, it,
        ja, ko, ms, nb, nl, pl, ptBR, ptPT, ro, ru, sk, sv, th, tr, uk, vi, zhHans, zhHant,
    };
    static constexpr std::size_t count = 37;

    constexpr DovuLanguage(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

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

    // Exactly one of the 37 codes, compared case-sensitively.
    static std::optional<DovuLanguage> fromRawValue(std::string_view code);
    // Every language in declaration order.
    static const std::array<DovuLanguage, count>& allCases();

private:
    Value m_value;
};

} // namespace dovu
