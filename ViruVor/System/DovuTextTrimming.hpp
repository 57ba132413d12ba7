#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// Trimming and line splitting of UTF-8 text by Unicode's white-space and line-break classes, as
// the suite's tools and records expect (not only ASCII blanks).
struct DovuTextTrimming {
    // Drops white space (separators and tabs) and line breaks at both ends.
    static std::string_view trimmingWhitespaceAndNewlines(std::string_view text);
    // Drops white space at both ends but keeps line breaks.
    static std::string_view trimmingWhitespace(std::string_view text);
    // Splits at every line break (LF, VT, FF, CR, NEL, LS, PS); empty pieces are dropped.
    static std::vector<std::string_view> splittingLines(std::string_view text);
};

} // namespace dovu
