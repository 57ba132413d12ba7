#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"

#include <gtest/gtest.h>

#include <set>

namespace dovu {
namespace {

using Identity = DovuAppIdentity;

TEST(DovuAppIdentity, NinetyOneIdentitiesInOrdinalOrderWithUniqueLowerCaseRawValues) {
    const auto& all = DovuAppIdentities::all();
    ASSERT_EQ(all.size(), 91u);
    std::set<std::string_view> seen;
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(DovuAppIdentities::ordinal(all[index]), static_cast<int>(index));
        const auto raw = DovuAppIdentities::rawValue(all[index]);
        EXPECT_TRUE(seen.insert(raw).second) << raw;
        EXPECT_EQ(raw.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string_view::npos) << raw;
        EXPECT_EQ(DovuAppIdentities::fromRawValue(raw), all[index]);
    }
    EXPECT_EQ(DovuAppIdentities::ordinal(Identity::dovuBar), 34);
    EXPECT_EQ(DovuAppIdentities::ordinal(Identity::dovuTV), 51);
    EXPECT_EQ(DovuAppIdentities::ordinal(Identity::dovuTerm), 70);
    EXPECT_EQ(DovuAppIdentities::ordinal(Identity::dovuDeviceCheck), 90);
    EXPECT_EQ(DovuAppIdentities::browser, Identity::kestrabel);
}

TEST(DovuAppIdentity, RawValuesFollowTheSuiteNamingRule) {
    const std::pair<Identity, std::string_view> rows[] = {
        {Identity::dovuDesk, "orvodesk"},
        {Identity::fennickPro, "fennickpro"},
        {Identity::dovuNotch, "orvonotch"},
        {Identity::dovuPDF, "orvopdf"},
        {Identity::dovuDeviceCheck, "orvodevicecheck"},
        {Identity::rezuZove, "rezuzove"},
        {Identity::kestrabel, "kestrabel"},
        {Identity::dovuSMART, "orvosmart"},
    };
    for (const auto& [identity, raw] : rows) {
        EXPECT_EQ(DovuAppIdentities::rawValue(identity), raw);
    }
}

TEST(DovuAppIdentity, FromRawValueIsExactAndCaseSensitive) {
    for (const std::string_view text : {"", "DovuNotch", "dovuNotch", "Orvonotch", " orvonotch", "dovunotch"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DovuAppIdentities::fromRawValue(text), std::nullopt);
    }
}

struct ResolveRow {
    const char* name;
    std::string_view text;
    std::optional<Identity> expected;
};

class DovuAppIdentityResolve : public testing::TestWithParam<ResolveRow> {};

TEST_P(DovuAppIdentityResolve, Resolves) {
    EXPECT_EQ(DovuAppIdentities::resolve(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, DovuAppIdentityResolve,
                         testing::Values(ResolveRow{"bundleIdentifier", "com.ruvazevu.orvonotch", Identity::dovuNotch},
                                         ResolveRow{"appName", "DovuNotch", Identity::dovuNotch},
                                         ResolveRow{"displayName", "Dovu Notch", Identity::dovuNotch},
                                         ResolveRow{"hyphenated", "dovu-notch", Identity::dovuNotch},
                                         ResolveRow{"rawSpelling", "Orvo Notch", Identity::dovuNotch},
                                         ResolveRow{"underscoresAndPunctuation", "  Orvo_Notch! ", Identity::dovuNotch},
                                         ResolveRow{"twoWords", "Fennick Pro", Identity::fennickPro},
                                         ResolveRow{"fennickAlias", "Fennick", Identity::fennickPro},
                                         ResolveRow{"browserAlias", "com.ruvazevu.ruzezuvivor", Identity::kestrabel},
                                         ResolveRow{"browserAliasCapitals", "RUZEZUVIVOR", Identity::kestrabel},
                                         ResolveRow{"viewAndCleanAlias", "Vantrel View & Clean", Identity::vantrel},
                                         ResolveRow{"viewCleanAlias", "vantrel-view-clean", Identity::vantrel},
                                         ResolveRow{"plainVantrel", "vantrel", Identity::vantrel},
                                         ResolveRow{"noteAlias", "orvonote", Identity::dovuNotePlus},
                                         ResolveRow{"notePlus", "orvonoteplus", Identity::dovuNotePlus},
                                         ResolveRow{"trailingDots", "com.ruvazevu.orvopdf..", Identity::dovuPDF},
                                         ResolveRow{"empty", "", std::nullopt},
                                         ResolveRow{"dotsOnly", "...", std::nullopt},
                                         ResolveRow{"onlyLastPieceCounts", "Dovu.Notch", std::nullopt},
                                         ResolveRow{"bundleFolderName", "DovuNotch.app", std::nullopt},
                                         ResolveRow{"unknownApp", "com.example.texteditor", std::nullopt},
                                         ResolveRow{"otherScriptStaysApart", "orvonotché", std::nullopt},
                                         ResolveRow{"invalidUtf8Dropped", "orvo\xffnotch", Identity::dovuNotch}),
                         [](const testing::TestParamInfo<ResolveRow>& info) { return std::string(info.param.name); });

TEST(DovuAppIdentity, CaseNameResolvesWhereTheRawValueLookupRefusesIt) {
    EXPECT_EQ(DovuAppIdentities::fromRawValue("dovuNotch"), std::nullopt);
    EXPECT_EQ(DovuAppIdentities::resolve("dovuNotch"), Identity::dovuNotch);
}

platform::InfoPlist plist(std::string_view body) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>)" +
                            std::string(body) + "</dict></plist>";
    auto parsed = platform::InfoPlist::parse(xml);
    EXPECT_TRUE(parsed.hasValue());
    return parsed.hasValue() ? parsed.value() : platform::InfoPlist{};
}

TEST(DovuAppIdentity, CurrentTakesTheFirstTextThatResolves) {
    struct Row {
        const char* name;
        std::string body;
        std::string processName;
        std::optional<Identity> expected;
    };
    const Row rows[] = {
        {"bundleIdentifier",
         "<key>CFBundleIdentifier</key><string>com.ruvazevu.orvoclip</string>"
         "<key>CFBundleDisplayName</key><string>Dovu Notch</string>",
         "orvopad", Identity::dovuClip},
        {"displayNameAfterUnknownIdentifier",
         "<key>CFBundleIdentifier</key><string>com.example.x</string>"
         "<key>CFBundleDisplayName</key><string>Dovu Notch</string>",
         "orvopad", Identity::dovuNotch},
        {"bundleName",
         "<key>CFBundleDisplayName</key><string>Something</string>"
         "<key>CFBundleName</key><string>DovuTerm</string>",
         "orvopad", Identity::dovuTerm},
        {"processName", "", "orvopad", Identity::dovuPad},
        {"nothingResolves", "<key>CFBundleName</key><string>Editor</string>", "editor", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuAppIdentities::current(plist(row.body), row.processName), row.expected);
    }
}

TEST(DovuAppIdentity, CodesAsItsRawValueAndRefusesAnyOtherText) {
    const nlohmann::json encoded = Identity::dovuDeviceCheck;
    EXPECT_EQ(encoded, "orvodevicecheck");
    EXPECT_EQ(nlohmann::json("orvodevicecheck").get<Identity>(), Identity::dovuDeviceCheck);
    EXPECT_THROW((void)nlohmann::json("orvo-devicecheck").get<Identity>(), nlohmann::json::exception);
    EXPECT_THROW((void)nlohmann::json(7).get<Identity>(), nlohmann::json::exception);
}

} // namespace
} // namespace dovu
