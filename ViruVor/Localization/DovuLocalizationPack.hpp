#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/Localization/LoadedLanguageCatalog.hpp"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace dovu {

// A language pack file's document in its object form. Only `strings` and `templates` affect
// lookups; the names and direction are informational.
struct DovuLocalizationPack {
    std::string code;
    std::string nativeName;
    std::string englishName;
    bool isRTL = false;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> templates;

    bool operator==(const DovuLocalizationPack&) const = default;

    // Every key is optional; a key present with a value of the wrong type is an error.
    static platform::Result<DovuLocalizationPack> decode(const nlohmann::json& document);
    // All six keys.
    nlohmann::json encode() const;

    // The other form of a pack: an object whose every value is a string, all of it translations.
    static std::optional<std::map<std::string, std::string>> decodeFlatMap(const nlohmann::json& document);
};

} // namespace dovu
