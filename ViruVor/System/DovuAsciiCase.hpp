#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace dovu {

// Case folding of the suite's identifiers and keywords, which are ASCII; no locale applies.
inline char lowercasedAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lowercasedAscii(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return lowercasedAscii(c); });
    return lowered;
}

inline bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return lowercasedAscii(a) == lowercasedAscii(b);
           });
}

} // namespace dovu
