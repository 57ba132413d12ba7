#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <functional>
#include <optional>

namespace dovu {

// The user's choice as language pickers show it: follow the system, or one explicit language.
class DovuLanguageSelection {
public:
    static DovuLanguageSelection system() { return DovuLanguageSelection(std::nullopt); }
    static DovuLanguageSelection explicitLanguage(DovuLanguage language) { return DovuLanguageSelection(language); }

    // `system` when the stored preference is "system" (any case), else the current language.
    static DovuLanguageSelection current();

    bool isSystem() const { return !m_language.has_value(); }
    // The explicit language; none for `system`.
    std::optional<DovuLanguage> explicitValue() const { return m_language; }
    // The explicit language, or the system's resolved language.
    DovuLanguage resolvedLanguage() const;

    bool operator==(const DovuLanguageSelection&) const = default;

private:
    explicit DovuLanguageSelection(std::optional<DovuLanguage> language) : m_language(language) {}

    std::optional<DovuLanguage> m_language;
};

} // namespace dovu

template <>
struct std::hash<dovu::DovuLanguageSelection> {
    std::size_t operator()(const dovu::DovuLanguageSelection& selection) const noexcept {
        const auto language = selection.explicitValue();
        return language ? std::hash<dovu::DovuLanguage>{}(*language) : 0x5157;
    }
};
