#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"

#include <gtest/gtest.h>

namespace {

using notch::DiscoveredDovuApp;
using notch::NotchAppCatalogService;

DiscoveredDovuApp app(const std::string& name, bool running, std::vector<std::string> keywords = {}) {
    return DiscoveredDovuApp::make(name, std::nullopt, "/Applications/" + name + ".app", std::nullopt, std::nullopt,
                                   running, std::move(keywords));
}

std::vector<DiscoveredDovuApp> installed() {
    return {
        app("DovuPulse", false, NotchAppCatalogService::keywords("DovuPulse")),
        app("DovuRAM", true, NotchAppCatalogService::keywords("DovuRAM")),
    };
}

struct SearchCase {
    const char* name;
    const char* query;
    std::vector<std::pair<std::string, int>> expected; // app name and score, in result order
};

class AppSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(AppSearch, ranksTheInstalledApps) {
    const auto& c = GetParam();
    const auto apps = installed();
    const auto result = NotchAppCatalogService::filter(apps, c.query);
    const auto normalized = NotchAppCatalogService::normalizeForSearch(c.query);
    std::vector<std::string> tokens;
    for (std::size_t start = 0; start < normalized.size();) {
        const auto end = std::min(normalized.find(' ', start), normalized.size());
        if (end > start) {
            tokens.push_back(normalized.substr(start, end - start));
        }
        start = end + 1;
    }
    std::vector<std::pair<std::string, int>> actual;
    for (const auto& found : result) {
        actual.emplace_back(found.name, NotchAppCatalogService::matchScore(found, normalized, tokens));
    }
    EXPECT_EQ(actual, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tiers, AppSearch,
    ::testing::Values(SearchCase{"shortNameEqualsQuery", "ram", {{"DovuRAM", 1000}}},
                      SearchCase{"nameBeginsWithQueryRunningFirst", "dovu", {{"DovuRAM", 800}, {"DovuPulse", 800}}},
                      SearchCase{"shortNameBeginsWithQuery", "pul", {{"DovuPulse", 850}}},
                      SearchCase{"shortNameContainsQuery", "uls", {{"DovuPulse", 650}}},
                      SearchCase{"nameContainsQuery", "vupu", {{"DovuPulse", 600}}},
                      SearchCase{"keywordBeginsWithQuery", "mem", {{"DovuRAM", 520}}},
                      SearchCase{"keywordContainsQuery", "ory", {{"DovuRAM", 440}}},
                      SearchCase{"keywordWithoutDiacriticsUpperCase", "SICAKLIK", {{"DovuPulse", 520}}},
                      SearchCase{"keywordTypedWithTurkishLetters", "sıcaklık", {{"DovuPulse", 520}}},
                      SearchCase{"everyTokenInTheJoinedText", "swap disk", {{"DovuRAM", 380}}},
                      SearchCase{"subsequenceOfTheName", "orm", {{"DovuRAM", 240}}},
                      SearchCase{"subsequenceOfTheShortName", "rm", {{"DovuRAM", 300}}},
                      SearchCase{"queryTrimmed", "  ram \n", {{"DovuRAM", 1000}}}, SearchCase{"noMatch", "zzz", {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(AppSearch, anEmptyQueryReturnsTheListUnchanged) {
    const auto apps = installed();
    for (const char* query : {"", "   ", "\n\t"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(NotchAppCatalogService::filter(apps, query), apps);
    }
}

TEST(AppSearch, equalScoresComeInNameOrderIgnoringCase) {
    const std::vector<DiscoveredDovuApp> apps = {app("dovuCam", false), app("DovuBeam", false)};
    const auto result = NotchAppCatalogService::filter(apps, "am"); // both short names contain it
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].name, "DovuBeam");
    EXPECT_EQ(result[1].name, "dovuCam");
}

TEST(AppSearch, normalizationFoldsTurkishICaseAndDiacritics) {
    const std::pair<const char*, const char*> cases[] = {
        {"İstanbul", "istanbul"}, {"ISTANBUL", "istanbul"},          {"ıstanbul", "istanbul"},
        {"Mükemmel", "mukemmel"}, {"  Çağrı Şöför ", "cagri sofor"}, {"a\tb", "a\tb"},
    };
    for (const auto& [input, folded] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(NotchAppCatalogService::normalizeForSearch(input), folded);
    }
}

TEST(AppSearch, subsequence) {
    EXPECT_TRUE(NotchAppCatalogService::isSubsequence("", "anything"));
    EXPECT_TRUE(NotchAppCatalogService::isSubsequence("orm", "orvoram"));
    EXPECT_FALSE(NotchAppCatalogService::isSubsequence("orm", "ram"));
    EXPECT_FALSE(NotchAppCatalogService::isSubsequence("or ram", "orvoram"));
    EXPECT_TRUE(NotchAppCatalogService::isSubsequence("çğ", "açbğc"));
}

} // namespace
