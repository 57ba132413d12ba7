#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// What a spending-cap field holds: `valid` false for text that is not a usable cap; a valid
// blank or zero field means no cap (no value).
struct DovuLimitInput {
    bool valid = false;
    std::optional<double> value;

    bool operator==(const DovuLimitInput&) const = default;
};

// Texts of the credits views. Numbers follow the given language's conventions, never the
// process locale.
struct DovuCreditsUIFormatter {
    // Whole credits from 100 up; below that up to two decimals, none near a whole number.
    // Negative and non-finite amounts read as zero.
    static std::string formatCredits(double value, DovuLanguage language);
    // "8.0 GB" or "500 MB"; empty for no bytes.
    static std::string formatBytes(std::int64_t count);
    // Spaces inside are dropped and a comma is always the decimal mark.
    static DovuLimitInput parseLimitInput(std::string_view text);
    // A stored cap as field text; empty for no cap.
    static std::string editableNumberText(std::optional<double> value);
};

} // namespace dovu
