#pragma once

#include <string>
#include <string_view>

namespace platform {

// ASCII white space and line breaks (space, tab, CR, LF, VT, FF). Texts that may carry Unicode
// spaces are trimmed with DovuTextTrimming.
inline constexpr std::string_view kWhitespaceAndNewlines = " \t\r\n\v\f";

// `text` without any of `characters` at either end.
inline std::string trimmed(std::string_view text, std::string_view characters = kWhitespaceAndNewlines) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace platform
