#include "DovuNotchCore/Models/NotchMediaTrack.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

using notch::NotchMediaTrack;

namespace {

NotchMediaTrack track(double duration, double elapsed, std::optional<double> volume = std::nullopt) {
    return NotchMediaTrack("Song", "Artist", "Album", "Player", true, duration, elapsed, volume, std::nullopt);
}

} // namespace

TEST(NotchMediaTrack, constructorClampsNumbers) {
    const auto clamped = track(-5, 10, 1.7);
    EXPECT_EQ(clamped.durationSeconds, 0);
    EXPECT_EQ(clamped.elapsedSeconds, 10);
    EXPECT_EQ(clamped.volume, 1.0);
    EXPECT_EQ(clamped.progress(), 0);

    const auto notNumbers = track(NAN, NAN, NAN);
    EXPECT_EQ(notNumbers.durationSeconds, 0);
    EXPECT_EQ(notNumbers.elapsedSeconds, 0);
    EXPECT_EQ(notNumbers.volume, 0.0);
    EXPECT_EQ(track(10, 0, -0.5).volume, 0.0);
    EXPECT_EQ(track(10, 0).volume, std::nullopt);
}

TEST(NotchMediaTrack, progress) {
    EXPECT_EQ(track(200, 50).progress(), 0.25);
    EXPECT_EQ(track(200, 250).progress(), 1.0);
    EXPECT_EQ(track(0, 50).progress(), 0.0);
}

TEST(NotchMediaTrack, contentNeedsMoreThanWhiteSpace) {
    auto blank = track(1, 0);
    blank.title = "   \n";
    EXPECT_FALSE(blank.hasContent());
    blank.title = " x ";
    EXPECT_TRUE(blank.hasContent());
}

TEST(NotchMediaTrack, jsonRoundTripKeepsNumbersAndOmitsAbsentFields) {
    auto original = track(200, 50, 0.5);
    original.qualityBadge = "Hi-Res";
    EXPECT_EQ(NotchMediaTrack::decode(original.encode()).value(), original);

    const auto bare = track(200, 50).encode();
    EXPECT_FALSE(bare.contains("volume"));
    EXPECT_FALSE(bare.contains("qualityBadge"));

    auto unclamped = bare;
    unclamped["durationSeconds"] = -5;
    EXPECT_EQ(NotchMediaTrack::decode(unclamped).value().durationSeconds, -5);

    auto missing = bare;
    missing.erase("isPlaying");
    EXPECT_FALSE(NotchMediaTrack::decode(missing));
}

TEST(NotchMediaTrack, aPlayingTracksPositionRunsOnFromItsReading) {
    using namespace std::chrono_literals;
    const platform::SystemTime read{1000s};
    struct Row {
        const char* name;
        bool playing;
        double duration;
        bool readAtKnownTime;
        std::chrono::milliseconds later;
        double elapsed;
        double progress;
    };
    const Row rows[] = {
        {"playing", true, 200, true, 2500ms, 22.5, 22.5 / 200},
        {"paused", false, 200, true, 2500ms, 20, 0.1},
        {"readAtNoKnownTime", true, 200, false, 2500ms, 20, 0.1},
        {"stopsAtTheEnd", true, 200, true, 400s, 200, 1},
        {"noDurationRunsOn", true, 0, true, 400s, 420, 0},
        {"aClockGoneBackHolds", true, 200, true, -5s, 20, 0.1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotchMediaTrack playing = track(row.duration, 20);
        playing.isPlaying = row.playing;
        if (row.readAtKnownTime) {
            playing.positionReadAt = read;
        }
        EXPECT_DOUBLE_EQ(playing.elapsedSecondsAt(read + row.later), row.elapsed);
        EXPECT_DOUBLE_EQ(playing.progressAt(read + row.later), row.progress);
    }
}

TEST(NotchMediaTrack, aTrackReadAgainContinuesWhenItsPositionRanOnAsExpected) {
    using namespace std::chrono_literals;
    const platform::SystemTime read{1000s};
    NotchMediaTrack earlier = track(200, 20);
    earlier.positionReadAt = read;
    struct Row {
        const char* name;
        std::function<void(NotchMediaTrack&)> change;
        bool continues;
    };
    const Row rows[] = {
        {"ranOn", [](NotchMediaTrack&) {}, true},
        {"playerClockStraysALittle", [](NotchMediaTrack& t) { t.elapsedSeconds += 0.4; }, true},
        {"seekedOn", [](NotchMediaTrack& t) { t.elapsedSeconds += 5; }, false},
        {"seekedBack", [](NotchMediaTrack& t) { t.elapsedSeconds = 3; }, false},
        {"paused", [](NotchMediaTrack& t) { t.isPlaying = false; }, false},
        {"otherTitle", [](NotchMediaTrack& t) { t.title = "Next"; }, false},
        {"otherVolume", [](NotchMediaTrack& t) { t.volume = 0.2; }, false},
        {"readAtNoKnownTime", [](NotchMediaTrack& t) { t.positionReadAt.reset(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotchMediaTrack again = track(200, 22);
        again.positionReadAt = read + 2s;
        row.change(again);
        EXPECT_EQ(again.continues(earlier), row.continues);
    }
    NotchMediaTrack paused = earlier;
    paused.isPlaying = false;
    NotchMediaTrack pausedAgain = paused;
    pausedAgain.positionReadAt = read + 2s;
    EXPECT_TRUE(pausedAgain.continues(paused)) << "a paused track read again where it stood";
}
