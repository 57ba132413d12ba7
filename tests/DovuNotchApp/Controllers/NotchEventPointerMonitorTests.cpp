#include "DovuNotchApp/Controllers/NotchEventPointerMonitor.hpp"

#include "fakes/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace std::chrono_literals;
using platform::Point;

namespace {

// The window system's reports, sent by the test; remembers what is watched.
class FakePointerEvents final : public platform::ui::PointerEvents {
public:
    void setWatchesMotion(bool watches) override { watchesMotion = watches; }
    void setWatchesPresses(bool watches) override { watchesPresses = watches; }
    std::optional<Point> position() override { return std::nullopt; }

    // Reported only while watched, as the window system does.
    void move(std::chrono::milliseconds age = 0ms) {
        if (watchesMotion && onMoved) {
            onMoved(age);
        }
    }
    void press() {
        if (watchesPresses && onButtonPressed) {
            onButtonPressed();
        }
    }

    bool watchesMotion = false;
    bool watchesPresses = false;
};

class EventPointerMonitor : public testing::Test {
protected:
    void start() {
        monitor.start([this](std::chrono::milliseconds age) { moves.push_back(age); }, [this] { ++presses; });
    }

    FakePointerEvents events;
    fakes::FakeScheduler timers;
    Point where{5, 900};
    int looks = 0;
    notch::NotchEventPointerMonitor monitor{events, timers, [this] {
                                                ++looks;
                                                return where;
                                            }};
    std::vector<std::chrono::milliseconds> moves;
    int presses = 0;
};

TEST_F(EventPointerMonitor, reportsEveryMoveWithItsAgeAndPressesOnlyWhileWatched) {
    start();
    EXPECT_TRUE(events.watchesMotion);
    events.move(12ms);
    events.move();
    EXPECT_EQ(moves, (std::vector{12ms, 0ms}));
    EXPECT_EQ(looks, 0) << "a move alone asks nothing of the window system";

    events.press();
    EXPECT_EQ(presses, 0);
    monitor.setWatchesPresses(true);
    events.press();
    EXPECT_EQ(presses, 1);

    monitor.stop();
    EXPECT_FALSE(events.watchesMotion);
    EXPECT_FALSE(events.watchesPresses);
    EXPECT_FALSE(events.onMoved);
}

TEST_F(EventPointerMonitor, aPauseStopsWatchingAndEndsWithOneLook) {
    // As the overlay does: every report asks where the pointer went.
    std::vector<Point> seen;
    monitor.start(
        [&](std::chrono::milliseconds age) {
            moves.push_back(age);
            seen.push_back(monitor.location());
        },
        [] {});
    monitor.setMotionPause(100ms);
    events.move();
    EXPECT_EQ(moves.size(), 1U);
    EXPECT_TRUE(monitor.isPaused());
    EXPECT_FALSE(events.watchesMotion);

    // The pointer went on moving meanwhile: the end of the pause tells it, and the next pause
    // follows at once, still unwatched.
    where = {300, 700};
    looks = 0;
    timers.advance(100ms);
    EXPECT_EQ(moves, (std::vector{0ms, 0ms}));
    EXPECT_EQ(seen.back(), (Point{300, 700}));
    EXPECT_EQ(looks, 1) << "the report's question is answered by the pause's own look";
    EXPECT_TRUE(monitor.isPaused());
    EXPECT_FALSE(events.watchesMotion);

    // It rested through that pause: nothing is told, and only the next move wakes the monitor.
    timers.advance(100ms);
    EXPECT_EQ(moves.size(), 2U);
    EXPECT_TRUE(events.watchesMotion);
    EXPECT_FALSE(monitor.isPaused());
    EXPECT_EQ(timers.pendingCount(), 0U);
}

TEST_F(EventPointerMonitor, ignoringMotionEndsTheWatchAndThePauseUntilItIsCleared) {
    start();
    monitor.setMotionPause(100ms);
    events.move();
    ASSERT_TRUE(monitor.isPaused());
    monitor.setIgnoresMotion(true);
    EXPECT_FALSE(monitor.isPaused());
    EXPECT_FALSE(events.watchesMotion);
    EXPECT_EQ(timers.pendingCount(), 0U);
    events.onMoved(0ms);
    EXPECT_EQ(moves.size(), 1U) << "a move still on its way is not told";

    monitor.setIgnoresMotion(false);
    EXPECT_TRUE(events.watchesMotion);
    events.move();
    EXPECT_EQ(moves.size(), 2U);
}

TEST_F(EventPointerMonitor, aShorterPauseEndsTheRunningOneAsEarlyAsItWould) {
    start();
    monitor.setMotionPause(100ms);
    events.move();
    ASSERT_TRUE(monitor.isPaused());
    timers.advance(20ms);
    where = {960, 20};
    monitor.setMotionPause(32ms);
    timers.advance(11ms);
    EXPECT_TRUE(monitor.isPaused());
    timers.advance(1ms);
    EXPECT_EQ(moves.size(), 2U) << "ended 32 ms after it began";

    // Shorter than what has passed already: it ends at once.
    where = {900, 20};
    monitor.setMotionPause(100ms);
    timers.advance(40ms);
    ASSERT_TRUE(monitor.isPaused());
    monitor.setMotionPause(0ms);
    EXPECT_FALSE(monitor.isPaused());
    EXPECT_TRUE(events.watchesMotion);
    EXPECT_EQ(moves.size(), 3U);
}

TEST_F(EventPointerMonitor, stoppingDuringAPauseLeavesNothingRunning) {
    start();
    monitor.setMotionPause(100ms);
    events.move();
    monitor.stop();
    EXPECT_EQ(timers.pendingCount(), 0U);
    timers.advance(200ms);
    EXPECT_EQ(moves.size(), 1U);
    EXPECT_FALSE(events.watchesMotion);
}

} // namespace
