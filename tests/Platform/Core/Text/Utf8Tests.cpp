#include "Platform/Core/Text/Utf8.hpp"

#include <gtest/gtest.h>

using platform::Utf8;

TEST(Utf8, validityAndLossyDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
        std::string decoded;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"ascii", "plain", true, "plain"},
        {"twoAndThreeAndFourBytes", "\xC3\xA7 \xE2\x82\xAC \xF0\x9F\x98\x80", true,
         "\xC3\xA7 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"loneContinuation",
         "a\x80"
         "b",
         false, "a" + replacement + "b"},
        {"overlongSlash", "\xC0\xAF", false, replacement + replacement},
        {"surrogate", "\xED\xA0\x80", false, replacement + replacement + replacement},
        {"truncatedThreeByteIsOneUnit", "\xE2\x82x", false, replacement + "x"},
        {"aboveUnicodeRange", "\xF4\x90\x80\x80", false, replacement + replacement + replacement + replacement},
        {"truncatedAtEnd", "ok\xF0\x9F\x98", false, "ok" + replacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::isValid(c.bytes), c.valid);
        EXPECT_EQ(Utf8::decodeLossy(c.bytes), c.decoded);
        EXPECT_TRUE(Utf8::isValid(Utf8::decodeLossy(c.bytes)));
    }
}

TEST(Utf8, incompleteTailIsOnlyAValidPrefixOfACharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t tail;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"complete", "a\xC3\xA7", 0},
        {"firstOfTwo", "a\xC3", 1},
        {"twoOfThree", "a\xE2\x82", 2},
        {"threeOfFour", "\xF0\x9F\x98", 3},
        {"completeFour", "\xF0\x9F\x98\x80", 0},
        {"invalidLead", "a\xFF", 0},
        {"badSecondByte", "\xE0\x80", 0},
        {"loneContinuation", "a\x80", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::incompleteTailLength(c.bytes), c.tail);
    }
}
