#include "Platform/UI/Windowing/TimingCurve.hpp"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(TimingCurve, endsAreFixedAndOutOfRangeTimesClamp) {
    const TimingCurve island{{0.2, 0.9}, {0.3, 1.0}};
    for (const TimingCurve& curve : {TimingCurve::linear(), TimingCurve::easeInOut(), island}) {
        EXPECT_DOUBLE_EQ(curve.progress(0), 0);
        EXPECT_DOUBLE_EQ(curve.progress(1), 1);
        EXPECT_DOUBLE_EQ(curve.progress(-0.5), 0);
        EXPECT_DOUBLE_EQ(curve.progress(1.5), 1);
    }
}

TEST(TimingCurve, followsTheBezierControlPoints) {
    EXPECT_NEAR(TimingCurve::linear().progress(0.3), 0.3, 1e-6);
    EXPECT_NEAR(TimingCurve::easeInOut().progress(0.5), 0.5, 1e-6);
    EXPECT_LT(TimingCurve::easeInOut().progress(0.2), 0.2);
    // A fast start: most of the way there after a quarter of the time, never going back.
    const TimingCurve island{{0.2, 0.9}, {0.3, 1.0}};
    EXPECT_GT(island.progress(0.25), 0.75);
    double previous = 0;
    for (int step = 1; step <= 100; ++step) {
        const double value = island.progress(step / 100.0);
        EXPECT_GE(value, previous - 1e-9) << step;
        previous = value;
    }
}

TEST(TimingCurve, interpolatesEveryEdgeOfAFrame) {
    const Rect from{0, 0, 100, 20};
    const Rect to{100, 10, 300, 60};
    EXPECT_EQ(interpolate(from, to, 0), from);
    EXPECT_EQ(interpolate(from, to, 1), to);
    EXPECT_EQ(interpolate(from, to, 0.5), (Rect{50, 5, 200, 40}));
}

} // namespace
} // namespace platform::ui
