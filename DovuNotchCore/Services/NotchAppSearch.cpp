#include "DovuNotchCore/Services/LocalizedOrder.hpp"
#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace notch {

namespace {

icu::UnicodeString trimmed(const icu::UnicodeString& text) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start))) {
        start = text.moveIndex32(start, 1);
    }
    while (end > start) {
        const int32_t previous = text.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(text.char32At(previous))) {
            break;
        }
        end = previous;
    }
    return icu::UnicodeString(text, start, end - start);
}

icu::UnicodeString withoutDiacritics(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* compose = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return text;
    }
    const auto decomposed = decompose->normalize(text, status);
    if (U_FAILURE(status)) {
        return text;
    }
    icu::UnicodeString bare;
    for (int32_t index = 0; index < decomposed.length(); index = decomposed.moveIndex32(index, 1)) {
        const UChar32 character = decomposed.char32At(index);
        if (u_charType(character) != U_NON_SPACING_MARK) {
            bare.append(character);
        }
    }
    auto result = compose->normalize(bare, status);
    return U_SUCCESS(status) ? result : bare;
}

std::u32string codePoints(const std::string& text) {
    const auto unicode = icu::UnicodeString::fromUTF8(text);
    std::u32string result;
    for (int32_t index = 0; index < unicode.length(); index = unicode.moveIndex32(index, 1)) {
        result.push_back(static_cast<char32_t>(unicode.char32At(index)));
    }
    return result;
}

std::vector<std::string> spaceSeparatedTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            tokens.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return tokens;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

std::string NotchAppCatalogService::normalizeForSearch(const std::string& text) {
    auto unicode = trimmed(icu::UnicodeString::fromUTF8(text));
    // Turkish dotted and dotless i both become a plain i before any case rule sees them.
    unicode.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0130)), icu::UnicodeString("i"));
    unicode.findAndReplace(icu::UnicodeString("I"), icu::UnicodeString("i"));
    unicode.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0131)), icu::UnicodeString("i"));
    unicode = withoutDiacritics(unicode);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    unicode.toLower(icu::Locale::getRoot());
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

bool NotchAppCatalogService::isSubsequence(const std::string& needle, const std::string& haystack) {
    const auto wanted = codePoints(needle);
    std::size_t matched = 0;
    for (const char32_t character : codePoints(haystack)) {
        if (matched < wanted.size() && character == wanted[matched]) {
            ++matched;
        }
    }
    return matched == wanted.size();
}

int NotchAppCatalogService::matchScore(const DiscoveredDovuApp& app, const std::string& fullQuery,
                                       const std::vector<std::string>& tokens) {
    const auto name = normalizeForSearch(app.name);
    const auto shortName = normalizeForSearch(app.shortName);
    if (shortName == fullQuery || name == fullQuery) {
        return 1000;
    }
    if (shortName.starts_with(fullQuery)) {
        return 850;
    }
    if (name.starts_with(fullQuery)) {
        return 800;
    }
    if (contains(shortName, fullQuery)) {
        return 650;
    }
    if (contains(name, fullQuery)) {
        return 600;
    }
    std::vector<std::string> keywords;
    keywords.reserve(app.keywords.size());
    for (const auto& keyword : app.keywords) {
        keywords.push_back(normalizeForSearch(keyword));
    }
    if (std::any_of(keywords.begin(), keywords.end(), [&](const auto& k) { return k.starts_with(fullQuery); })) {
        return 520;
    }
    if (std::any_of(keywords.begin(), keywords.end(), [&](const auto& k) { return contains(k, fullQuery); })) {
        return 440;
    }
    if (tokens.size() >= 2) {
        std::string joined = name + " " + shortName;
        for (const auto& keyword : keywords) {
            joined += " " + keyword;
        }
        if (std::all_of(tokens.begin(), tokens.end(), [&](const auto& token) { return contains(joined, token); })) {
            return 380;
        }
    }
    if (isSubsequence(fullQuery, shortName)) {
        return 300;
    }
    if (isSubsequence(fullQuery, name)) {
        return 240;
    }
    return 0;
}

std::vector<DiscoveredDovuApp> NotchAppCatalogService::filter(const std::vector<DiscoveredDovuApp>& apps,
                                                              const std::string& query) {
    const auto normalized = normalizeForSearch(query);
    if (normalized.empty()) {
        return apps;
    }
    const auto tokens = spaceSeparatedTokens(normalized);
    std::vector<std::pair<const DiscoveredDovuApp*, int>> scored;
    for (const auto& app : apps) {
        if (const int score = matchScore(app, normalized, tokens); score >= 1) {
            scored.emplace_back(&app, score);
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& left, const auto& right) {
        if (left.second != right.second) {
            return left.second > right.second;
        }
        if (left.first->isRunning != right.first->isRunning) {
            return left.first->isRunning;
        }
        return localizedCaseInsensitiveLess(left.first->name, right.first->name);
    });
    std::vector<DiscoveredDovuApp> result;
    result.reserve(scored.size());
    for (const auto& [app, score] : scored) {
        result.push_back(*app);
    }
    return result;
}

} // namespace notch
