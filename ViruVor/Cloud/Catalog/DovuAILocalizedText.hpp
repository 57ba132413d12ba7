#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dovu {

class DovuJsonCursor;

// A catalogue text in Turkish and English.
struct DovuAILocalizedText {
    std::string tr;
    std::string en;

    bool operator==(const DovuAILocalizedText&) const = default;
    // Turkish prefers `tr`, every other language `en`; the other one when the first is empty.
    const std::string& resolved(DovuLanguage language) const;
    static DovuAILocalizedText fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

// A catalogue list of texts in Turkish and English.
struct DovuAILocalizedList {
    std::vector<std::string> tr;
    std::vector<std::string> en;

    bool operator==(const DovuAILocalizedList&) const = default;
    const std::vector<std::string>& resolved(DovuLanguage language) const;
    static DovuAILocalizedList fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

} // namespace dovu
