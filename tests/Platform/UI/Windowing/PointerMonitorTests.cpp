#include "Platform/UI/Qt/QtPointerMonitor.hpp"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

namespace platform::ui {
namespace {

TEST(PointerTracker, reportsMovesAndPressesAsTheyHappenNotTheirRepeats) {
    PointerTracker tracker;
    std::vector<Point> moves;
    std::vector<Point> presses;
    tracker.onMoved = [&](Point point) { moves.push_back(point); };
    tracker.onButtonPressed = [&](Point point) { presses.push_back(point); };
    const PointerSample samples[] = {
        {{10, 10}},              // first sample: only the baseline
        {{10, 10}},              // no change
        {{20, 10}},              // moved
        {{20, 10}, true},        // left went down
        {{30, 10}, true},        // dragged: a move, no new press
        {{30, 10}},              // released
        {{30, 10}, false, true}, // right went down
        {{30, 10}, true, true},  // left joins: a press
    };
    for (const auto& sample : samples) {
        tracker.take(sample);
    }
    EXPECT_EQ(moves, (std::vector<Point>{{20, 10}, {30, 10}}));
    EXPECT_EQ(presses, (std::vector<Point>{{20, 10}, {30, 10}, {30, 10}}));
}

TEST(QtPointerMonitor, pollsOnlyWhileRunningAndSeesThePointerMove) {
    QtPointerMonitor monitor(10);
    std::vector<Point> moves;
    monitor.tracker().onMoved = [&](Point point) { moves.push_back(point); };
    QCursor::setPos(100, 100);
    monitor.start();
    QCursor::setPos(140, 120);
    QElapsedTimer clock;
    clock.start();
    while (moves.empty() && clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), (Point{140, 120}));
    monitor.stop();
    EXPECT_FALSE(monitor.isRunning());
}

} // namespace
} // namespace platform::ui
