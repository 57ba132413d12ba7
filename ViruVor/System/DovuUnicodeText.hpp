#pragma once

#include <string>
#include <string_view>

namespace dovu {

// Unicode case mapping and comparison of UTF-8 text, independent of any locale (a Turkish
// locale never turns "I" into a dotless "ı").
struct DovuUnicodeText {
    // Full lower-case mapping.
    static std::string lowercased(std::string_view text);
    // Canonically composed (NFC) form, so texts that differ only in how accents are written compare
    // equal.
    static std::string composed(std::string_view text);
    // Equal under canonical equivalence and Unicode case folding.
    static bool equalsIgnoringCase(std::string_view left, std::string_view right);
    // Equal under canonical equivalence, letter case counting.
    static bool equals(std::string_view left, std::string_view right);
};

} // namespace dovu
