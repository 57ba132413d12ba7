#include "ViruVor/System/DovuTextTrimming.hpp"

#include <gtest/gtest.h>

using dovu::DovuTextTrimming;
using Lines = std::vector<std::string_view>;

TEST(DovuTextTrimming, trimsUnicodeWhiteSpaceAndLineBreaks) {
    struct Row {
        const char* name;
        std::string text;
        std::string both;
        std::string spacesOnly;
    };
    const Row rows[] = {
        {"ascii", " \t\r\n a b \n", "a b", "\r\n a b \n"},
        {"noBreakAndIdeographicSpaces", "\u00a0\u3000x\u202f", "x", "x"},
        {"lineAndParagraphSeparators", "\u2028x\u2029\u0085", "x", "\u2028x\u2029\u0085"},
        {"onlyBlanks", " \u2003\n", "", "\n"},
        {"innerBlanksKept", "a \u2003 b", "a \u2003 b", "a \u2003 b"},
        {"invalidBytesAreNotBlank", "\x85 x \xe2\x80", "\x85 x \xe2\x80", "\x85 x \xe2\x80"},
        {"empty", "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuTextTrimming::trimmingWhitespaceAndNewlines(row.text), row.both);
        EXPECT_EQ(DovuTextTrimming::trimmingWhitespace(row.text), row.spacesOnly);
    }
}

TEST(DovuTextTrimming, splitsAtEveryLineBreakDroppingEmptyPieces) {
    EXPECT_EQ(DovuTextTrimming::splittingLines("a\r\nb\n\nc\vd\fe\u2028f\u2029g\u0085h"),
              (Lines{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(DovuTextTrimming::splittingLines("\n\n"), Lines{});
    EXPECT_EQ(DovuTextTrimming::splittingLines("  only  "), Lines{"  only  "});
}
