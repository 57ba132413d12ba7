#pragma once

#include <string>
#include <string_view>

namespace platform {

// White space and line breaks as texts from the environment, settings and input fields carry
// them (ASCII space, tab, CR, LF, VT, FF).
inline constexpr std::string_view kWhitespaceAndNewlines = " \t\r\n\v\f";

// `text` without the given characters at either end.
inline std::string trimmed(std::string_view text, std::string_view characters = kWhitespaceAndNewlines) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace platform
