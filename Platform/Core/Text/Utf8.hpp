#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 checks for bytes that come from outside (child output, log files, resources).
struct Utf8 {
    static bool isValid(std::string_view bytes);

    // The bytes as text, each invalid sequence replaced by U+FFFD (one per maximal invalid
    // subpart), so the result is always valid UTF-8.
    static std::string decodeLossy(std::string_view bytes);

    // How many bytes at the end form the start of a character that is not complete yet
    // (0 to 3): what a reader of a stream keeps back until the next chunk arrives.
    static std::size_t incompleteTailLength(std::string_view bytes);
};

} // namespace platform
