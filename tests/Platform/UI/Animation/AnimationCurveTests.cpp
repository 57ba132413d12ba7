#include "Platform/UI/Animation/Animation.hpp"
#include "Platform/UI/Animation/Timeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform::ui {
namespace {

TEST(AnimationCurve, timingCurvesRunFromZeroToOneOverTheirDuration) {
    struct Row {
        const char* name;
        Animation animation;
        double midway;
        double tolerance;
    };
    const std::vector<Row> rows = {
        {"linear", Animation::linear(2), 0.5, 1e-9},
        {"ease in starts slow", Animation::easeIn(2), 0.315, 0.01},
        {"ease out starts fast", Animation::easeOut(2), 0.685, 0.01},
        {"ease in out is symmetric", Animation::easeInOut(2), 0.5, 1e-6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.animation.progress(0), 0);
        EXPECT_NEAR(row.animation.progress(1), row.midway, row.tolerance);
        EXPECT_FALSE(row.animation.isFinished(1.99));
        EXPECT_TRUE(row.animation.isFinished(2));
        EXPECT_EQ(row.animation.progress(2.5), 1);
    }
}

TEST(AnimationCurve, delaySpeedAndRepeatsShiftTheTimeline) {
    const Animation delayed = Animation::linear(1).delay(0.5);
    EXPECT_EQ(delayed.progress(0.4), 0);
    EXPECT_NEAR(delayed.progress(1), 0.5, 1e-9);
    EXPECT_TRUE(delayed.isFinished(1.5));

    const Animation fast = Animation::linear(1).speed(2);
    EXPECT_NEAR(fast.progress(0.25), 0.5, 1e-9);
    EXPECT_TRUE(fast.isFinished(0.5));

    const Animation twice = Animation::linear(1).repeatCount(2);
    EXPECT_NEAR(twice.progress(0.25), 0.25, 1e-9);
    EXPECT_NEAR(twice.progress(1.25), 0.75, 1e-9) << "the second run goes back";
    EXPECT_TRUE(twice.isFinished(2));
    EXPECT_EQ(twice.progress(2), 1) << "a finished animation rests on its target";

    const Animation forever = Animation::linear(1).repeatForever(false);
    EXPECT_NEAR(forever.progress(100.25), 0.25, 1e-9);
    EXPECT_FALSE(forever.isFinished(1e6));
}

TEST(AnimationCurve, springsSettleAndOvershootOnlyWhenUnderdamped) {
    struct Row {
        const char* name;
        double damping;
        bool overshoots;
    };
    for (const Row& row : {Row{"bouncy", 0.5, true}, Row{"critical", 1, false}, Row{"overdamped", 1.6, false}}) {
        SCOPED_TRACE(row.name);
        const Animation spring = Animation::spring(0.5, row.damping);
        double peak = 0;
        for (double t = 0; t < spring.runDuration(); t += 0.005) {
            peak = std::max(peak, spring.progress(t));
        }
        EXPECT_EQ(peak > 1.001, row.overshoots) << "peak " << peak;
        EXPECT_NEAR(spring.progress(spring.runDuration() * 0.999), 1, 2e-3);
        EXPECT_TRUE(spring.isFinished(spring.runDuration()));
        EXPECT_GT(spring.runDuration(), 0.3);
        EXPECT_LT(spring.runDuration(), 10);
    }
}

TEST(AnimationCurve, aSpringReleasedMovingStartsAtThatSpeed) {
    for (const double damping : {0.5, 1.0, 1.6}) {
        SCOPED_TRACE(damping);
        const Animation spring = Animation::spring(0.5, damping);
        EXPECT_NEAR(spring.speedAt(0, 0), 0, 0.05);
        EXPECT_NEAR(spring.speedAt(0, 3), 3, 0.05);
        EXPECT_NEAR(spring.progress(spring.runDuration() * 0.999, 3), 1, 5e-3);
    }
}

TEST(KeyframeTrack, passesThroughItsKeyframesAndRestsOnTheLast) {
    const KeyframeTrack track(1, {{2, 1}, {0, 2, TimingCurve::easeInOut()}, {5, 0}});
    EXPECT_EQ(track.duration(), 3);
    EXPECT_EQ(track.value(0), 1);
    EXPECT_NEAR(track.value(0.5), 1.5, 1e-9);
    EXPECT_NEAR(track.value(1), 2, 1e-9);
    EXPECT_NEAR(track.value(2), 1, 1e-6) << "half way along a symmetric ease";
    EXPECT_EQ(track.value(3), 5) << "a keyframe of no duration jumps";
    EXPECT_EQ(track.value(10), 5);
    EXPECT_EQ(track.finalValue(), 5);
}

} // namespace
} // namespace platform::ui
