#include "DovuNotchCore/Models/NotchMediaTrack.hpp"

#include <gtest/gtest.h>

#include <cmath>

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
