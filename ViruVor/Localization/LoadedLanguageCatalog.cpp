#include "ViruVor/Localization/LoadedLanguageCatalog.hpp"

#include "ViruVor/Localization/GraphemeBoundaries.hpp"

#include <algorithm>

namespace dovu {
namespace {

// The index key of a literal: its first (or last) three characters, or two when it has only
// two; none when it is shorter.
std::optional<std::string> headKey(std::string_view literal) {
    const GraphemeBoundaries boundaries(literal);
    if (boundaries.count() < 2) {
        return std::nullopt;
    }
    return std::string(literal.substr(0, boundaries.offset(std::min<std::size_t>(3, boundaries.count()))));
}

std::optional<std::string> tailKey(std::string_view literal) {
    const GraphemeBoundaries boundaries(literal);
    if (boundaries.count() < 2) {
        return std::nullopt;
    }
    return std::string(
        literal.substr(boundaries.offset(boundaries.count() - std::min<std::size_t>(3, boundaries.count()))));
}

std::optional<std::string> firstMatch(const LoadedLanguageCatalog::TemplateIndex& index, std::string_view key,
                                      std::string_view en, const GraphemeBoundaries& boundaries) {
    const auto found = index.find(key);
    if (found == index.end()) {
        return std::nullopt;
    }
    for (const auto& compiled : found->second) {
        if (auto result = compiled.apply(en, boundaries)) {
            return result;
        }
    }
    return std::nullopt;
}

std::optional<std::string> nonEmptyEntry(const StringTable& strings, std::string_view key) {
    const auto found = strings.find(key);
    if (found == strings.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

LoadedLanguageCatalog::LoadedLanguageCatalog(StringTable strings, const std::map<std::string, std::string>& templates)
    : m_strings(std::move(strings)) {
    for (const auto& [source, target] : templates) {
        if (target.empty()) {
            continue;
        }
        auto compiled = CompiledTemplate::compile(source, target);
        if (!compiled) {
            continue;
        }
        if (auto key = headKey(compiled->sourceLiterals().front())) {
            m_byPrefix[*key].push_back(std::move(*compiled));
        } else if (auto suffix = tailKey(compiled->sourceLiterals().back())) {
            m_bySuffix[*suffix].push_back(std::move(*compiled));
        }
        // Otherwise neither end has two characters to file it under: it could never be found.
    }
    const auto heaviestFirst = [](const CompiledTemplate& left, const CompiledTemplate& right) {
        return left.literalWeight() > right.literalWeight();
    };
    for (auto* index : {&m_byPrefix, &m_bySuffix}) {
        for (auto& [key, list] : *index) {
            std::stable_sort(list.begin(), list.end(), heaviestFirst);
        }
    }
}

const LoadedLanguageCatalog& LoadedLanguageCatalog::empty() {
    static const LoadedLanguageCatalog catalog;
    return catalog;
}

std::optional<std::string> LoadedLanguageCatalog::lookup(std::optional<std::string_view> key,
                                                         std::string_view en) const {
    if (key) {
        if (auto found = nonEmptyEntry(m_strings, *key)) {
            return found;
        }
    }
    if (auto found = nonEmptyEntry(m_strings, en)) {
        return found;
    }
    if (m_byPrefix.empty() && m_bySuffix.empty()) {
        return std::nullopt;
    }
    const GraphemeBoundaries boundaries(en);
    const std::size_t characters = boundaries.count();
    if (characters <= 2) {
        return std::nullopt;
    }
    if (!m_byPrefix.empty()) {
        for (const std::size_t length : {3, 2}) {
            if (auto result = firstMatch(m_byPrefix, en.substr(0, boundaries.offset(length)), en, boundaries)) {
                return result;
            }
        }
    }
    if (!m_bySuffix.empty()) {
        for (const std::size_t length : {3, 2}) {
            if (auto result =
                    firstMatch(m_bySuffix, en.substr(boundaries.offset(characters - length)), en, boundaries)) {
                return result;
            }
        }
    }
    return std::nullopt;
}

} // namespace dovu
