#include "ViruVor/Utilities/DovuBase64.hpp"

#include <gtest/gtest.h>

using dovu::DovuBase64;

TEST(DovuBase64, encodesAndDecodesWithPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DovuBase64::encode(bytes), text);
        EXPECT_EQ(DovuBase64::decode(text), bytes);
    }
}

TEST(DovuBase64, refusesTextThatIsNotCanonicalBase64) {
    for (const char* text : {"Zg", "Zg=", "Z===", "Zm=v", "Zh==", "Zm9v!A==", "Zg==Zg=="}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DovuBase64::decode(text), std::nullopt);
    }
}
