#include "DovuNotchCore/Services/NotchQuickTimer.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

using namespace std::chrono_literals;
using Phase = NotchQuickTimerPhase;

const platform::SystemTime start = platform::IsoDate::parse("2026-03-01T09:00:00Z").value();

TEST(NotchQuickTimer, startingClampsTheLength) {
    struct Case {
        const char* name;
        NotchQuickTimerState state;
        int seconds;
    };
    const std::vector<Case> cases{
        {"zeroMinutes", NotchQuickTimerState::start(0, "a", start), 60},
        {"negativeMinutes", NotchQuickTimerState::start(-3, "a", start), 60},
        {"zeroSeconds", NotchQuickTimerState::startSeconds(0, "a", start), 1},
        {"twentyFiveMinutes", NotchQuickTimerState::start(25, "a", start), 1500},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.state.phase, Phase::running);
        EXPECT_EQ(row.state.totalSeconds, row.seconds);
        EXPECT_EQ(row.state.remainingSeconds, row.seconds);
        EXPECT_EQ(row.state.targetEndDate, start + std::chrono::seconds(row.seconds));
        EXPECT_EQ(row.state.label, "a");
    }
}

TEST(NotchQuickTimer, ticksRoundUpAndCompleteOnce) {
    const auto timer = NotchQuickTimerState::start(1, "Focus", start);
    EXPECT_EQ(timer.tick(start + 200ms).state.remainingSeconds, 60);
    EXPECT_EQ(timer.tick(start + 59500ms).state.remainingSeconds, 1);
    EXPECT_FALSE(timer.tick(start + 59500ms).didComplete);

    const auto atEnd = timer.tick(start + 60s);
    EXPECT_TRUE(atEnd.didComplete);
    EXPECT_EQ(atEnd.state.phase, Phase::completed);

    const auto late = timer.tick(start + 1h);
    EXPECT_TRUE(late.didComplete);
    EXPECT_EQ(late.state.remainingSeconds, 0);
    EXPECT_EQ(late.state.targetEndDate, std::nullopt);
    EXPECT_EQ(late.state.label, "Focus");
    // A completed countdown no longer ticks.
    EXPECT_FALSE(late.state.tick(start + 2h).didComplete);
    EXPECT_EQ(late.state.tick(start + 2h).state, late.state);
}

TEST(NotchQuickTimer, pauseAndResumeKeepTheTimeLeft) {
    const auto timer = NotchQuickTimerState::start(1, "a", start);
    const auto paused = timer.paused(start + 18s);
    EXPECT_EQ(paused.phase, Phase::paused);
    EXPECT_EQ(paused.remainingSeconds, 42);
    EXPECT_EQ(paused.targetEndDate, std::nullopt);
    EXPECT_EQ(paused.tick(start + 1h).state, paused);

    const auto resumeAt = start + 18s + 10min;
    const auto resumed = paused.resumed(resumeAt);
    EXPECT_EQ(resumed.phase, Phase::running);
    EXPECT_EQ(resumed.targetEndDate, resumeAt + 42s);
    EXPECT_EQ(resumed.tick(resumeAt + 100ms).state.remainingSeconds, 42);

    EXPECT_EQ(timer.paused(start + 61s).phase, Phase::completed);
    const NotchQuickTimerState pausedAtZero("a", 60, 0, Phase::paused, std::nullopt);
    EXPECT_EQ(pausedAtZero.resumed(start), pausedAtZero);
    const NotchQuickTimerState idle("a", 60, 60, Phase::idle, std::nullopt);
    EXPECT_EQ(idle.resumed(start), idle);
    EXPECT_EQ(idle.paused(start), idle);
}

TEST(NotchQuickTimer, resetAndDerivedValues) {
    const auto completed = NotchQuickTimerState::start(25, "a", start).tick(start + 2h).state;
    EXPECT_DOUBLE_EQ(completed.progressRatio(), 1);
    const auto reset = completed.reset();
    EXPECT_EQ(reset.phase, Phase::idle);
    EXPECT_EQ(reset.remainingSeconds, 1500);
    EXPECT_DOUBLE_EQ(reset.progressRatio(), 0);
    EXPECT_FALSE(reset.isActiveOrPaused());

    EXPECT_EQ(NotchQuickTimerState("a", 100, 65, Phase::idle, std::nullopt).formattedMMSS(), "01:05");
    EXPECT_EQ(NotchQuickTimerState("a", 7000, 6000, Phase::idle, std::nullopt).formattedMMSS(), "100:00");
    EXPECT_EQ(NotchQuickTimerState("a", 100, -5, Phase::idle, std::nullopt).formattedMMSS(), "00:00");
    // The initialiser clamps; decoding does not, so a record with more left than its total shows 0.
    EXPECT_EQ(NotchQuickTimerState("a", 0, 9, Phase::idle, std::nullopt).remainingSeconds, 1);
    const auto overfull = NotchQuickTimerState::decode(
        {{"label", "a"}, {"totalSeconds", 10}, {"remainingSeconds", 30}, {"phase", "paused"}});
    ASSERT_TRUE(overfull);
    EXPECT_EQ(overfull->remainingSeconds, 30);
    EXPECT_DOUBLE_EQ(overfull->progressRatio(), 0);
}

TEST(NotchQuickTimer, codingLeavesOutAMissingEndDate) {
    const auto running = NotchQuickTimerState::start(5, "Break", start);
    const auto paused = running.paused(start + 1s);
    EXPECT_FALSE(paused.encode().contains("targetEndDate"));
    EXPECT_EQ(NotchQuickTimerState::decode(paused.encode()).value(), paused);
    EXPECT_EQ(NotchQuickTimerState::decode(running.encode()).value(), running);
    auto unknownPhase = paused.encode();
    unknownPhase["phase"] = "sleeping";
    EXPECT_FALSE(NotchQuickTimerState::decode(unknownPhase));
}

TEST(NotchQuickTimer, presets) {
    EXPECT_EQ(NotchQuickTimerPresets::fromMinutes(30), std::nullopt);
    EXPECT_EQ(NotchQuickTimerPresets::fromMinutes(25), NotchQuickTimerPreset::pomodoro);
    const std::vector<int> minutes{5, 15, 25, 45};
    for (std::size_t index = 0; index < minutes.size(); ++index) {
        EXPECT_EQ(NotchQuickTimerPresets::minutes(NotchQuickTimerPresets::allCases[index]), minutes[index]);
    }
    EXPECT_EQ(NotchQuickTimerPresets::seconds(NotchQuickTimerPreset::deepWork), 2700);
    EXPECT_EQ(NotchQuickTimerPresets::title(NotchQuickTimerPreset::quickBreak, dovu::DovuLanguage::en), "5m Break");
    EXPECT_EQ(NotchQuickTimerPresets::title(NotchQuickTimerPreset::deepWork, dovu::DovuLanguage::tr), "45 dk Derin");
}

} // namespace
} // namespace notch
