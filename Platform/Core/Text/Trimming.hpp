#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` without any of `characters` at either end (white space has its own Unicode-aware
// trimming in DovuTextTrimming).
inline std::string trimmedCharacters(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace platform
