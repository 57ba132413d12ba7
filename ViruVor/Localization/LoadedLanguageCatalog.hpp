#pragma once

#include "ViruVor/Localization/CompiledTemplate.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dovu {

// Hashes std::string and std::string_view alike, so lookups by a view build no string.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

using StringTable = std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>>;

// One language's texts: plain translations, and templates filed under the first or last two or
// three characters of their English source, heaviest first.
class LoadedLanguageCatalog {
public:
    using TemplateIndex =
        std::unordered_map<std::string, std::vector<CompiledTemplate>, TransparentStringHash, std::equal_to<>>;

    LoadedLanguageCatalog() = default;
    // `templates` maps English source patterns to translated patterns.
    LoadedLanguageCatalog(StringTable strings, const std::map<std::string, std::string>& templates);

    static const LoadedLanguageCatalog& empty();

    // The translation under `key`, else under the English text, else from the first template
    // that fits the English text.
    std::optional<std::string> lookup(std::optional<std::string_view> key, std::string_view en) const;

    const StringTable& strings() const { return m_strings; }
    const TemplateIndex& byPrefix() const { return m_byPrefix; }
    const TemplateIndex& bySuffix() const { return m_bySuffix; }
    bool isEmpty() const { return m_strings.empty() && m_byPrefix.empty() && m_bySuffix.empty(); }

private:
    StringTable m_strings;
    TemplateIndex m_byPrefix;
    TemplateIndex m_bySuffix;
};

} // namespace dovu
