#include "ViruVor/System/DovuFocusLiveStatus.hpp"
#include "ViruVor/System/DovuTaskLiveStatus.hpp"

#include "ViruVor/System/LiveRecordTestSupport.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using testing_support::with;
using testing_support::without;

nlohmann::json focusMinimal() {
    return testing_support::telemetryFixture("orvofocus-only-required.json");
}

TEST(DovuFocusLiveStatus, onlyTimestampAndSenderAreRequired) {
    const auto status = DovuFocusLiveStatus::fromJson(focusMinimal());
    ASSERT_TRUE(status.hasValue()) << status.error().message;
    DovuFocusLiveStatus expected;
    expected.timestamp = status->timestamp;
    expected.senderPID = 5004;
    EXPECT_EQ(*status, expected);
    EXPECT_EQ(status->sessionModeRaw, "pomodoro25");
    EXPECT_EQ(status->remainingSeconds, 1500);
    EXPECT_DOUBLE_EQ(status->progress(), 0);
}

TEST(DovuFocusLiveStatus, codingTable) {
    testing_support::expectCodingTable<DovuFocusLiveStatus>(
        focusMinimal(), {
                            {"minimal", [](nlohmann::json&) {}, true},
                            {"nullIntention", with("currentIntention", nullptr), true},
                            {"missingSenderPID", without("senderPID"), false},
                            {"missingTimestamp", without("timestamp"), false},
                            {"runningAsText", with("isRunning", "yes"), false},
                            {"scoreAsText", with("focusScorePercent", "80"), false},
                        });
}

TEST(DovuFocusLiveStatus, decodingAndInitialiserClampAlike) {
    struct Case {
        const char* key;
        nlohmann::json written;
        std::int64_t DovuFocusLiveStatus::*field;
        std::int64_t stored;
    };
    for (const auto& row : std::vector<Case>{{"focusScorePercent", -3, &DovuFocusLiveStatus::focusScorePercent, 0},
                                             {"focusScorePercent", 250, &DovuFocusLiveStatus::focusScorePercent, 100},
                                             {"remainingSeconds", -5, &DovuFocusLiveStatus::remainingSeconds, 0},
                                             {"totalSeconds", 0, &DovuFocusLiveStatus::totalSeconds, 1},
                                             {"currentStreakDays", -2, &DovuFocusLiveStatus::currentStreakDays, 0}}) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.written.dump());
        auto json = focusMinimal();
        json[row.key] = row.written;
        EXPECT_EQ(DovuFocusLiveStatus::fromJson(json).value().*row.field, row.stored);
    }
    const DovuFocusLiveStatus made({}, 1, true, false, "mode", 300, 1500, "", {}, {}, {}, false, -1, -1, false, false,
                                   250, -1, -1, -10, false);
    EXPECT_EQ(made.focusScorePercent, 100);
    EXPECT_EQ(made.lockedAppsCount, 0);
    EXPECT_DOUBLE_EQ(made.todayProductiveSeconds, 0);
    EXPECT_DOUBLE_EQ(made.progress(), 0.8);
}

TEST(DovuTaskLiveStatus, minimalRecordTakesDefaults) {
    auto json = focusMinimal();
    const auto status = DovuTaskLiveStatus::fromJson(json).value();
    EXPECT_EQ(status.openTodayCount, 0);
    EXPECT_EQ(status.dailyCapacityMinutes, 360);
    EXPECT_EQ(status.nextBestTaskMinutes, 25);
    EXPECT_EQ(status.miniPanelFrame, std::nullopt);
    EXPECT_FALSE(status.isFocusDockedInside);
    const auto written = status.toJson();
    EXPECT_FALSE(written.contains("miniPanelFrame"));
    EXPECT_FALSE(written.contains("studioWindowFrame"));
    EXPECT_FALSE(written.contains("nextBestTaskID"));
}

TEST(DovuTaskLiveStatus, decodingClampsCountsButKeepsFramesAsWritten) {
    const auto status = DovuTaskLiveStatus::fromJson(testing_support::telemetryFixture("orvotask-live.json")).value();
    EXPECT_EQ(status.overdueCount, 0);
    EXPECT_EQ(status.dailyCapacityMinutes, 30);
    EXPECT_EQ(status.nextBestTaskMinutes, 5);
    ASSERT_TRUE(status.miniPanelFrame.has_value());
    EXPECT_DOUBLE_EQ(status.miniPanelFrame->width, -20);
    EXPECT_DOUBLE_EQ(DovuScreenRect(10, 20, -20, 200).width, 0);
    EXPECT_EQ(DovuTaskLiveStatus({}, 1, 0, 0, 0, 0, 0, 30, {}, {}, 5, {}, {}, false).dailyCapacityMinutes, 30);
    EXPECT_EQ(DovuTaskLiveStatus({}, 1, 0, 0, 0, 0, 0, 29, {}, {}, 4, {}, {}, false).nextBestTaskMinutes, 5);
}

TEST(DovuTaskLiveStatus, codingTable) {
    testing_support::expectCodingTable<DovuTaskLiveStatus>(
        testing_support::telemetryFixture("orvotask-live.json"),
        {
            {"good", [](nlohmann::json&) {}, true},
            {"nullFrame", with("studioWindowFrame", nullptr), true},
            {"frameWithoutHeight", with("studioWindowFrame", {{"x", 0}, {"y", 0}, {"width", 10}}), false},
            {"frameAsList", with("miniPanelFrame", {1, 2, 3, 4}), false},
            {"countAsText", with("openTodayCount", "4"), false},
            {"missingSenderPID", without("senderPID"), false},
        });
}

} // namespace
} // namespace dovu
