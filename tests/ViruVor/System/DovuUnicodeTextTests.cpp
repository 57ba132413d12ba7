#include "ViruVor/System/DovuUnicodeText.hpp"

#include <gtest/gtest.h>

#include <clocale>

using dovu::DovuUnicodeText;

TEST(DovuUnicodeText, caseAndCompositionIgnoreTheLocale) {
    // A Turkish process locale must not give a dotless i.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_EQ(DovuUnicodeText::lowercased("LLAMA-ISTANBUL"), "llama-istanbul");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(DovuUnicodeText::lowercased("ÇİĞDEM"), "çi̇ğdem");
    const std::string precomposed = "caf\xC3\xA9"; // é as one code point
    const std::string combining = "cafe\xCC\x81";  // e + combining acute
    EXPECT_TRUE(DovuUnicodeText::equals(precomposed, combining));
    EXPECT_TRUE(DovuUnicodeText::equalsIgnoringCase("CAF\xC3\x89", combining));
    EXPECT_FALSE(DovuUnicodeText::equals("Cafe", "cafe"));
    EXPECT_TRUE(DovuUnicodeText::equalsIgnoringCase("Straße", "STRASSE"));
}
