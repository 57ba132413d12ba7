#include "Platform/Core/Locale/PreferredLanguages.hpp"

#include <gtest/gtest.h>

using platform::PreferredLanguages;

TEST(PreferredLanguages, localeNamesLoseEncodingAndModifierAndCIsSkipped) {
    EXPECT_EQ(PreferredLanguages::tagFromLocaleName("de_AT.UTF-8@euro"), "de_AT");
    EXPECT_EQ(PreferredLanguages::tagFromLocaleName("sr_RS@latin"), "sr_RS");
    EXPECT_EQ(PreferredLanguages::tagFromLocaleName("pt_BR"), "pt_BR");
    EXPECT_FALSE(PreferredLanguages::tagFromLocaleName("C.UTF-8"));
    EXPECT_FALSE(PreferredLanguages::tagFromLocaleName("POSIX"));
    EXPECT_FALSE(PreferredLanguages::tagFromLocaleName(""));
}

TEST(PreferredLanguages, languageListComesFirstThenTheLocaleVariablesInOrder) {
    const auto tags = PreferredLanguages::fromValues("fil:de_DE::fr", "C", "ja_JP.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(tags, (std::vector<std::string>{"fil", "de_DE", "fr", "ja_JP", "en_US"}));
    EXPECT_TRUE(PreferredLanguages::fromValues(std::nullopt, std::nullopt, std::nullopt, "C").empty());
}
