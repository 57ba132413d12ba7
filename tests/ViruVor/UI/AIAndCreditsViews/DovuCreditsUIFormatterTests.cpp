#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsUIFormatter.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace dovu {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(DovuCreditsUIFormatter, FormatsCreditsByTheLanguageNotTheProcessLocale) {
    // A process locale with other separators must not leak into the texts.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        double value;
        DovuLanguage language;
        const char* expected;
    };
    const Case cases[] = {
        {0, DovuLanguage::en, "0"},          {5, DovuLanguage::en, "5"},          {5.004, DovuLanguage::en, "5"},
        {4.5, DovuLanguage::en, "4.5"},      {0.333, DovuLanguage::en, "0.33"},   {12.25, DovuLanguage::en, "12.25"},
        {99.996, DovuLanguage::en, "100"},   {99.5, DovuLanguage::en, "99.5"},    {150.4, DovuLanguage::en, "150"},
        {1234.6, DovuLanguage::en, "1,235"}, {1234.5, DovuLanguage::en, "1,234"}, {-3, DovuLanguage::en, "0"},
        {infinity, DovuLanguage::en, "0"},   {nan, DovuLanguage::en, "0"},        {4.5, DovuLanguage::tr, "4,5"},
        {1234.6, DovuLanguage::tr, "1.235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::string(c.language.rawValue()));
        EXPECT_EQ(DovuCreditsUIFormatter::formatCredits(c.value, c.language), c.expected);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DovuCreditsUIFormatter, FormatsBytes) {
    EXPECT_EQ(DovuCreditsUIFormatter::formatBytes(8589934592), "8.0 GB");
    EXPECT_EQ(DovuCreditsUIFormatter::formatBytes(1610612736), "1.5 GB");
    EXPECT_EQ(DovuCreditsUIFormatter::formatBytes(524288000), "500 MB");
    EXPECT_EQ(DovuCreditsUIFormatter::formatBytes(1), "0 MB");
    EXPECT_EQ(DovuCreditsUIFormatter::formatBytes(0), "");
    EXPECT_EQ(DovuCreditsUIFormatter::formatBytes(-5), "");
}

TEST(DovuCreditsUIFormatter, ParsesCapInput) {
    struct Case {
        const char* text;
        DovuLimitInput expected;
    };
    const Case cases[] = {
        {"", {true, std::nullopt}},
        {" \n\t ", {true, std::nullopt}},
        {"25", {true, 25}},
        {" 12,5 ", {true, 12.5}},
        {"1 000", {true, 1000}},
        {"1,000", {true, 1}},
        {"1.000,5", {false, {}}},
        {"0", {true, std::nullopt}},
        {"0.0", {true, std::nullopt}},
        {"-5", {false, {}}},
        {"abc", {false, {}}},
        {"1e3", {true, 1000}},
        {"inf", {false, {}}},
        {"nan", {false, {}}},
        {"12abc", {false, {}}},
        {"+7", {true, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DovuCreditsUIFormatter::parseLimitInput(c.text), c.expected);
    }
}

TEST(DovuCreditsUIFormatter, WritesEditableCapText) {
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(std::nullopt), "");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(0), "");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(-2), "");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(infinity), "");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(25), "25");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(25.004), "25");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(12.5), "12.50");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(0.333), "0.33");
    EXPECT_EQ(DovuCreditsUIFormatter::editableNumberText(1234), "1234");
    EXPECT_FALSE(DovuCreditsUIFormatter::editableNumberText(1e30).empty());
}

} // namespace
} // namespace dovu
