#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

// A host on a clock the test moves.
struct AnimatedHost {
    explicit AnimatedHost(ViewHost::Builder builder, EnvironmentValues environment = {})
        : host(std::move(builder), queue, fakeText, [this] { return now; }), environment(std::move(environment)) {}

    const LayoutTree& at(double seconds) {
        now = seconds;
        queue.drain();
        return host.layout({400, 300}, environment);
    }

    double now = 0;
    ManualMainQueue queue;
    ViewHost host;
    EnvironmentValues environment;
};

// A box whose every animatable value follows `on`.
View box(bool on) {
    return Rectangle()
        .fill(on ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1})
        .frame(Width{on ? 200.0 : 100.0}, Height{40})
        .testId("fill")
        .scale(on ? 2 : 1)
        .offset(on ? 100 : 0, 0)
        .testId("box")
        .opacity(on ? 1 : 0.5);
}

double scaleOf(const LayoutTree& tree) {
    const DisplayList list = tree.displayList();
    for (const DisplayCommand& command : list.commands()) {
        if (const auto* push = std::get_if<draw::PushTransform>(&command.operation)) {
            return push->transform.a;
        }
    }
    return 1;
}

TEST(Animation, explicitAnimationMovesEveryAnimatableValueFromOldToNew) {
    bool on = false;
    AnimatedHost host(
        [&] { return ZStack(Alignment::topLeading, {box(on)}).frame(Frame::fill(Alignment::topLeading)); });
    const Rect before = host.at(0).find(TestId{"fill"}).frame();
    ASSERT_EQ(before.width, 100);
    EXPECT_FALSE(host.host.isAnimating()) << "an idle tree asks for no frames";

    withAnimation(Animation::linear(1), [&] {
        on = true;
        host.host.invalidate();
    });
    host.at(0);
    const LayoutTree& midway = host.at(0.5);
    EXPECT_TRUE(host.host.isAnimating());
    const ElementRef fill = midway.find(TestId{"fill"});
    EXPECT_DOUBLE_EQ(fill.frame().width, 150);
    EXPECT_DOUBLE_EQ(fill.frame().x, before.x + 50) << "the offset moves with the frame";
    EXPECT_DOUBLE_EQ(midway.find(TestId{"box"}).opacity(), 0.75);
    EXPECT_DOUBLE_EQ(scaleOf(midway), 1.5);
    EXPECT_EQ(*fill.fill()->color(), (Color{0.5, 0, 0.5, 1}));

    const LayoutTree& end = host.at(1.2);
    EXPECT_EQ(end.find(TestId{"fill"}).frame().width, 200);
    EXPECT_EQ(end.find(TestId{"box"}).opacity(), 1);
    EXPECT_EQ(scaleOf(end), 2);
    EXPECT_EQ(*end.find(TestId{"fill"}).fill()->color(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(host.host.isAnimating());
}

TEST(Animation, stylesMoveBetweenStylesOfTheSameKind) {
    const LinearGradient twoStops{Gradient({{Color{0, 0, 0, 1}, 0}, {Color{1, 1, 1, 1}, 1}})};
    const LinearGradient shifted{Gradient({{Color{1, 0, 0, 1}, 0.5}, {Color{1, 1, 1, 0}, 1}}), UnitPoint::leading,
                                 UnitPoint::trailing};
    const LinearGradient threeStops{Gradient::evenlySpaced({Color::white, Color::black, Color::white})};
    struct Row {
        const char* name;
        ShapeStyle from;
        ShapeStyle to;
        ShapeStyle midway;
    };
    const std::vector<Row> rows = {
        {"colour", Color{0, 0, 0, 1}, Color{1, 0.5, 0, 0}, Color{0.5, 0.25, 0, 0.5}},
        {"gradient stops and points", twoStops, shifted,
         LinearGradient{Gradient({{Color{0.5, 0, 0, 1}, 0.25}, {Color{1, 1, 1, 0.5}, 1}}), UnitPoint{0.25, 0.25},
                        UnitPoint{0.75, 0.75}}},
        {"other stop count jumps", twoStops, threeStops, threeStops},
        {"colour to gradient jumps", Color::black, twoStops, twoStops},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool later = false;
        AnimatedHost host([&] {
            return VStack({Rectangle().fill(later ? row.to : row.from).frame(Width{10}, Height{10}).testId("shape"),
                           Text("label").foreground(later ? row.to : row.from).testId("text")});
        });
        host.at(0);
        withAnimation(Animation::linear(1), [&] {
            later = true;
            host.host.invalidate();
        });
        host.at(0);
        const LayoutTree& midway = host.at(0.5);
        EXPECT_EQ(*midway.find(TestId{"shape"}).fill(), row.midway);
        if (row.midway.color()) {
            EXPECT_EQ(*midway.find(TestId{"text"}).foregroundColor(), *row.midway.color());
        }
        EXPECT_EQ(*host.at(1).find(TestId{"shape"}).fill(), row.to);
    }
}

TEST(Animation, changesWithoutAnAnimationJump) {
    bool on = false;
    AnimatedHost host([&] { return box(on); });
    host.at(0);
    on = true;
    host.host.invalidate();
    EXPECT_EQ(host.at(0.1).find(TestId{"fill"}).frame().width, 200);
    EXPECT_FALSE(host.host.isAnimating());
}

TEST(Animation, aValueKeyedAnimationAnimatesOnlyBuildsWhereItsValueChanged) {
    int tab = 0;
    double width = 100;
    AnimatedHost host([&] {
        return Rectangle().fill().frame(Width{width}, Height{10}).testId("bar").animation(Animation::linear(1), tab);
    });
    host.at(0);
    width = 200;
    host.host.invalidate();
    EXPECT_EQ(host.at(0.5).find(TestId{"bar"}).frame().width, 200) << "the key did not change";

    tab = 1;
    width = 300;
    host.host.invalidate();
    host.at(1);
    EXPECT_DOUBLE_EQ(host.at(1.5).find(TestId{"bar"}).frame().width, 250);
    EXPECT_EQ(host.at(2).find(TestId{"bar"}).frame().width, 300);
}

TEST(Animation, aNewTargetMidwayStartsFromWhatIsShown) {
    double width = 100;
    AnimatedHost host([&] { return Rectangle().fill().frame(Width{width}, Height{10}).testId("bar"); });
    host.at(0);
    withAnimation(Animation::linear(1), [&] {
        width = 200;
        host.host.invalidate();
    });
    host.at(0);
    EXPECT_DOUBLE_EQ(host.at(0.5).find(TestId{"bar"}).frame().width, 150);
    withAnimation(Animation::linear(1), [&] {
        width = 50;
        host.host.invalidate();
    });
    EXPECT_DOUBLE_EQ(host.at(0.5).find(TestId{"bar"}).frame().width, 150);
    EXPECT_DOUBLE_EQ(host.at(1).find(TestId{"bar"}).frame().width, 100);
    EXPECT_DOUBLE_EQ(host.at(1.5).find(TestId{"bar"}).frame().width, 50);
}

TEST(Animation, aSpringTakingOverARunningChangeKeepsItsSpeed) {
    double width = 100;
    AnimatedHost host([&] { return Rectangle().fill().frame(Width{width}, Height{10}).testId("bar"); });
    const auto widthAt = [&](double seconds) { return host.at(seconds).find(TestId{"bar"}).frame().width; };
    host.at(0);
    withAnimation(Animation::linear(1), [&] {
        width = 300;
        host.host.invalidate();
    });
    host.at(0);
    EXPECT_DOUBLE_EQ(widthAt(0.5), 200) << "moving at 200 points a second";
    withAnimation(Animation::spring(0.5, 1), [&] {
        width = 400;
        host.host.invalidate();
    });
    host.at(0.5);
    const double speed = (widthAt(0.501) - 200) / 0.001;
    EXPECT_NEAR(speed, 200, 25) << "a spring from rest would start near 0";
    EXPECT_NEAR(widthAt(5), 400, 1e-9);
}

TEST(Animation, stateWrittenInsideWithAnimationAnimates) {
    std::optional<State<bool>> captured;
    AnimatedHost host([&] {
        return WithState(false, [&](State<bool> on) {
            captured = on;
            return Rectangle().fill().frame(Width{on.get() ? 200.0 : 100.0}, Height{10}).testId("bar");
        });
    });
    host.at(0);
    withAnimation(Animation::easeInOut(1), [&] { captured->set(true); });
    host.at(0);
    EXPECT_NEAR(host.at(0.5).find(TestId{"bar"}).frame().width, 150, 1e-6);
}

TEST(Animation, reducedMotionJumpsToTheEndAndStopsRepeats) {
    EnvironmentValues reduced;
    reduced.set(reduceMotionKey, true);
    bool on = false;
    AnimatedHost host([&] { return box(on); }, reduced);
    host.at(0);
    withAnimation(Animation::linear(1).repeatForever(), [&] {
        on = true;
        host.host.invalidate();
    });
    EXPECT_EQ(host.at(0.5).find(TestId{"fill"}).frame().width, 200);
    EXPECT_FALSE(host.host.isAnimating());
}

TEST(Animation, aRepeatingAnimationRunsWhileItsViewStays) {
    bool pulsing = false;
    bool shown = true;
    AnimatedHost host([&] {
        return VStack({If(shown, [&] {
            return Circle()
                .fill()
                .frame(Width{10}, Height{10})
                .testId("dot")
                .opacity(pulsing ? 0.2 : 1)
                .animation(Animation::linear(1).repeatForever(), pulsing);
        })});
    });
    host.at(0);
    pulsing = true;
    host.host.invalidate();
    host.at(10);
    EXPECT_DOUBLE_EQ(host.at(10.5).find(TestId{"dot"}).opacity(), 0.6);
    EXPECT_NEAR(host.at(11.25).find(TestId{"dot"}).opacity(), 0.4, 1e-9) << "every second run goes back";
    EXPECT_TRUE(host.host.isAnimating());
    shown = false;
    host.host.invalidate();
    host.at(12);
    EXPECT_FALSE(host.host.isAnimating());
}

TEST(TimeDrivenViews, keyframesAndTimelinesAskForFramesOnlyWhileTheyMove) {
    struct Row {
        const char* name;
        KeyframeRepeat repeat;
        double valueAt2_5;
        bool animatingAt2_5;
    };
    for (const Row& row :
         {Row{"once", KeyframeRepeat::once, 10, false}, Row{"forever", KeyframeRepeat::forever, 5, true}}) {
        SCOPED_TRACE(row.name);
        AnimatedHost host([&] {
            return KeyframeAnimator({KeyframeTrack(0, {{10, 1}, {10, 1}})}, row.repeat,
                                    [](const std::vector<double>& values) {
                                        return Rectangle().fill().frame(Width{values[0]}, Height{1}).testId("bar");
                                    });
        });
        host.at(100);
        EXPECT_TRUE(host.host.isAnimating());
        EXPECT_DOUBLE_EQ(host.at(100.5).find(TestId{"bar"}).frame().width, 5) << "timed from its appearance";
        EXPECT_DOUBLE_EQ(host.at(102.5).find(TestId{"bar"}).frame().width, row.valueAt2_5);
        EXPECT_EQ(host.host.isAnimating(), row.animatingAt2_5);
    }

    AnimatedHost spinner([] { return ProgressView(std::nullopt, ControlSize::small); });
    spinner.at(3);
    const int builds = spinner.host.buildCount();
    EXPECT_EQ(spinner.host.nextChange(), 3.125) << "a spinner of eight spokes steps eight times a second";
    spinner.at(3.25);
    EXPECT_TRUE(spinner.host.isAnimating()) << "a spinner turns with the frame clock";
    EXPECT_EQ(spinner.host.buildCount(), builds) << "it turns in place, without a build";
    EXPECT_EQ(spinner.host.nextChange(), 3.375);
}

// Keyframes whose content names its changes ask for frames at those alone: here a bar one part of
// a symbol wide for each quarter of the track passed, which a change at half past holds at two.
TEST(TimeDrivenViews, keyframesWhoseContentNamesItsChangesAskForFramesAtThemAlone) {
    struct Row {
        const char* name;
        KeyframeRepeat repeat;
        bool reduceMotion;
        // The frames asked for after appearing at 100, each drawn with the bar so many parts wide.
        std::vector<std::pair<double, double>> frames;
        std::optional<double> nextAfterThem;
    };
    const double part =
        test::FakeTextSystem::symbolPartsOfEvery[0].right - test::FakeTextSystem::symbolPartsOfEvery[0].left;
    for (const Row& row :
         {Row{"forever", KeyframeRepeat::forever, false, {{100.25, 1}, {100.5, 2}, {101, 0}, {101.25, 1}}, 101.5},
          Row{"once", KeyframeRepeat::once, false, {{100.25, 1}, {100.5, 2}, {101, 2}}, std::nullopt},
          Row{"reduced motion", KeyframeRepeat::forever, true, {}, std::nullopt}}) {
        SCOPED_TRACE(row.name);
        EnvironmentValues environment;
        environment.set(reduceMotionKey, row.reduceMotion);
        AnimatedHost host(
            [&] {
                return KeyframeAnimator(
                    {KeyframeTrack(0, {{1, 1}})}, row.repeat,
                    [](const std::vector<double>& values, const TextSystem& textSystem) {
                        const std::vector<SymbolPart> parts = textSystem.symbolParts(std::nullopt, 10, Weight::regular);
                        const double passed = std::min(std::floor(values[0] * 4), 2.0);
                        const double width = passed * (parts[0].right - parts[0].left);
                        return KeyframeStep{
                            Rectangle().fill().frame(Width{width}, Height{1}).testId("bar").frame(Width{1}, Height{1}),
                            passed < 1   ? 0.25
                            : passed < 2 ? 0.5
                                         : 1};
                    });
            },
            environment);
        host.at(100);
        const int builds = host.host.buildCount();
        for (const auto& [at, partsWide] : row.frames) {
            ASSERT_TRUE(host.host.nextChange());
            EXPECT_NEAR(*host.host.nextChange(), at, 1e-9);
            // The clock's timer wakes a little early.
            EXPECT_NEAR(host.at(at - timelineTolerance / 2).find(TestId{"bar"}).frame().width, partsWide * part, 1e-9);
        }
        EXPECT_EQ(host.host.nextChange().has_value(), row.nextAfterThem.has_value());
        if (row.nextAfterThem) {
            EXPECT_NEAR(*host.host.nextChange(), *row.nextAfterThem, 1e-9);
        }
        EXPECT_EQ(host.host.buildCount(), builds) << "it changes in place, without a build";
        if (row.reduceMotion) {
            EXPECT_NEAR(host.at(100.3).find(TestId{"bar"}).frame().width, 2 * part, 1e-9) << "at its end";
        }
    }
}

// A view changing once a second waits for the next frame of one changing often when it comes
// within a tenth of that second, and both are drawn on it: one wake-up, not two.
TEST(TimeDrivenViews, aViewChangingSeldomIsDrawnOnTheNextFrameOfOneChangingOftenWhenItComesSoon) {
    struct Row {
        const char* name;
        // The other view's period; none without it.
        double otherPeriod;
        double laidOutAt;
        double expectedNext;
        std::size_t drawnThen;
    };
    for (const Row& row : {Row{"alone", 0, 10.9375, 11, 1}, Row{"a frame 94 ms after", 0.15625, 10.9375, 11.09375, 2},
                           Row{"a frame 250 ms after", 0.625, 10.625, 11, 1}}) {
        SCOPED_TRACE(row.name);
        AnimatedHost host([&] {
            const auto square = [](double) { return Rectangle().fill().frame(Width{10}, Height{10}); };
            return HStack({TimelineView(TimelineSchedule::periodic(1), square), If(row.otherPeriod > 0, [&] {
                               return TimelineView(TimelineSchedule::periodic(row.otherPeriod), square);
                           })});
        });
        host.at(10);
        host.at(row.laidOutAt);
        ASSERT_EQ(host.host.nextChange(), row.expectedNext);
        EXPECT_EQ(host.host.changedRects(row.expectedNext).size(), row.drawnThen);
    }
}

} // namespace
} // namespace platform::ui
