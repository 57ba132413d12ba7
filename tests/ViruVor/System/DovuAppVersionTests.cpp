#include "ViruVor/System/DovuAppVersion.hpp"
#include "ViruVor/System/DovuVersionBadgeModel.hpp"

#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using dovu::DovuAppVersion;
using dovu::DovuSemVer;
using dovu::DovuSemVerError;
using dovu::DovuVersionBumpKind;

namespace {

platform::ProgramBundle bundleWith(const testing_support::TemporaryDirectory& root, const std::string& plist) {
    std::filesystem::create_directories(root / "X.app/Contents/MacOS");
    std::ofstream(root / "X.app/Contents/Info.plist") << plist;
    return platform::ProgramBundle(root / "X.app/Contents/MacOS/X");
}

std::string plistWith(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries + "</dict></plist>";
}

} // namespace

TEST(DovuAppVersion, readsTheBundleWithTrimmingAndFallbacks) {
    struct Case {
        const char* name;
        std::string entries;
        DovuAppVersion expected;
    };
    const Case cases[] = {
        {"trimmed",
         "<key>CFBundleShortVersionString</key><string> 2.3.1\n</string>"
         "<key>CFBundleVersion</key><string>57</string>",
         {"2.3.1", "57"}},
        {"blankFallsBack", "<key>CFBundleShortVersionString</key><string>   </string>", {"1.0.0", "100"}},
        {"notAString",
         "<key>CFBundleShortVersionString</key><integer>3</integer>"
         "<key>CFBundleVersion</key><string>9</string>",
         {"1.0.0", "9"}},
        {"missing", "", {"1.0.0", "100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TemporaryDirectory root;
        EXPECT_EQ(DovuAppVersion::current(bundleWith(root, plistWith(c.entries))), c.expected);
    }
    testing_support::TemporaryDirectory empty;
    EXPECT_EQ(DovuAppVersion::current(platform::ProgramBundle(empty / "none"), "0.9", "1"),
              (DovuAppVersion{"0.9", "1"}));
}

TEST(DovuAppVersion, displayForms) {
    const DovuAppVersion version{"2.3.1", "57"};
    EXPECT_EQ(version.tag(), "v2.3.1");
    EXPECT_EQ(version.detailedDisplay(), "v2.3.1 (57)");
    EXPECT_EQ(version.semVer(), DovuSemVer(2, 3, 1));
    EXPECT_FALSE((DovuAppVersion{"2.3", "1"}).semVer());
}

TEST(DovuSemVer, parserAcceptsAndRejects) {
    for (const char* text : {"v1.2.3", "V1.2.3", "  1.2.3 \n", "01.02.03", "+1.2.3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DovuSemVer::parsing(text), DovuSemVer(1, 2, 3));
    }
    EXPECT_EQ(DovuSemVer::parsing("-0.1.2"), DovuSemVer(0, 1, 2));
    for (const char* text : {"1.2", "1.2.3.4", "1..3", "vv1.2.3", "1.2.3-beta", "1.2.3+7", "1.-2.3", "", "   ",
                             "1.2.99999999999999999999", "1.2. 3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DovuSemVer::parsing(text));
    }
    const auto failed = DovuSemVer::parse(" 1.2 ");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().description(), "Invalid SemVer 2.0.0 string: ' 1.2 ' (expected MAJOR.MINOR.PATCH).");
}

TEST(DovuSemVer, negativeNumbersAreStoredAsZeroAndTheOrderIsByPart) {
    EXPECT_EQ(DovuSemVer(-1, -2, 3), DovuSemVer(0, 0, 3));
    EXPECT_LT(DovuSemVer(1, 2, 3), DovuSemVer(1, 3, 0));
    EXPECT_LT(DovuSemVer(1, 9, 9), DovuSemVer(2, 0, 0));
    EXPECT_EQ(DovuSemVer(1, 4, 2).description(), "1.4.2");
}

TEST(DovuSemVer, codingKeepsNumbersAsWritten) {
    EXPECT_EQ(nlohmann::json(DovuSemVer(1, 4, 2)).dump(), R"({"major":1,"minor":4,"patch":2})");
    const auto decoded = nlohmann::json::parse(R"({"major":-1,"minor":0,"patch":7})").get<DovuSemVer>();
    EXPECT_EQ(decoded.major, -1);
    EXPECT_THROW(nlohmann::json::parse(R"({"major":1,"minor":0})").get<DovuSemVer>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"({"major":1,"minor":0,"patch":"2"})").get<DovuSemVer>(),
                 nlohmann::json::exception);
}

TEST(DovuSemVer, releaseStepRule) {
    using Kind = DovuSemVerError::Kind;
    struct Case {
        DovuSemVer to;
        DovuVersionBumpKind kind;
        std::optional<Kind> error;
    };
    const DovuSemVer from(1, 2, 3);
    const Case cases[] = {
        {{1, 2, 4}, DovuVersionBumpKind::patch, std::nullopt},
        {{1, 3, 0}, DovuVersionBumpKind::minor, std::nullopt},
        {{2, 0, 0}, DovuVersionBumpKind::major, std::nullopt},
        {{1, 2, 3}, DovuVersionBumpKind::build, std::nullopt},
        {{1, 2, 5}, DovuVersionBumpKind::patch, Kind::multiStepJumpBlocked},
        {{1, 4, 0}, DovuVersionBumpKind::minor, Kind::multiStepJumpBlocked},
        {{3, 0, 0}, DovuVersionBumpKind::major, Kind::multiStepJumpBlocked},
        {{1, 3, 1}, DovuVersionBumpKind::minor, Kind::unexpectedBumpKind},
        {{2, 1, 0}, DovuVersionBumpKind::major, Kind::unexpectedBumpKind},
        {{1, 3, 0}, DovuVersionBumpKind::patch, Kind::unexpectedBumpKind},
        {{1, 2, 4}, DovuVersionBumpKind::build, Kind::unexpectedBumpKind},
        {{1, 2, 3}, DovuVersionBumpKind::patch, Kind::unexpectedBumpKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.description() + " " + std::string(dovu::rawValue(c.kind)));
        const auto result = DovuSemVer::validateTransition(from, c.to, c.kind);
        EXPECT_EQ(result.hasValue(), !c.error);
        if (c.error && !result) {
            EXPECT_EQ(result.error().kind, *c.error);
        }
    }
    for (auto kind : dovu::allVersionBumpKinds()) {
        const auto downgrade = DovuSemVer::validateTransition(from, {1, 2, 2}, kind);
        ASSERT_FALSE(downgrade);
        EXPECT_EQ(downgrade.error().description(), "Version downgrade blocked: 1.2.3 -> 1.2.2.");
    }
    EXPECT_EQ(DovuSemVer::validateTransition(from, from, DovuVersionBumpKind::patch).error().description(),
              "Transition 1.2.3 -> 1.2.3 does not match requested 'patch' bump.");
    EXPECT_EQ(DovuSemVer::validateTransition(from, {1, 2, 5}, DovuVersionBumpKind::patch).error().description(),
              "Multi-step version jump blocked by Ruvazevu policy: 1.2.3 -> 1.2.5. Only +1 increments are permitted.");
}

TEST(DovuSemVer, bumpingTheLargestNumberIsAnError) {
    const DovuSemVer top(1, 2, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(top.bumped(DovuVersionBumpKind::patch));
    EXPECT_EQ(top.bumped(DovuVersionBumpKind::minor).value(), DovuSemVer(1, 3, 0));
    EXPECT_FALSE(DovuSemVer::validateTransition(top, top, DovuVersionBumpKind::patch));
}

TEST(DovuVersionBadgeModel, showsTheBuildOnlyWhenAsked) {
    const DovuAppVersion version{"2.3.1", "57"};
    EXPECT_EQ((dovu::DovuVersionBadgeModel{version, false}.text()), "v2.3.1");
    EXPECT_EQ((dovu::DovuVersionBadgeModel{version, true}.text()), "v2.3.1 (57)");
}
