#include "Platform/Core/Identity/Uuid.hpp"

#include <gtest/gtest.h>

#include <set>

using platform::Uuid;

TEST(Uuid, randomIdentifiersAreVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int index = 0; index < 100; ++index) {
        const auto text = Uuid::random().string();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, readsEitherCaseAndWritesUpperCase) {
    const auto parsed = Uuid::fromString("0f8fad5b-d9cb-469f-a165-70867728950e");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->string(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(Uuid::fromString(parsed->string()), parsed);
    for (const char* text : {"0f8fad5bd9cb469fa16570867728950e", "0f8fad5b-d9cb-469f-a165-70867728950", "",
                             "0f8fad5b-d9cb-469f-a165-70867728950g", "{0f8fad5b-d9cb-469f-a165-70867728950e}",
                             "0f8fad5-bd9cb-469f-a165-70867728950e"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Uuid::fromString(text));
    }
}
