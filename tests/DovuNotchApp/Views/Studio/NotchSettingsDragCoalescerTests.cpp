#include "DovuNotchApp/Views/Studio/NotchSettingsDragCoalescer.hpp"

#include "fakes/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace notch {
namespace {

using namespace std::chrono_literals;

struct Applied {
    NotchSettings settings;
    std::vector<double> widths;
};

NotchSettingsDragCoalescer coalescerFor(fakes::FakeScheduler& scheduler, Applied& applied) {
    return NotchSettingsDragCoalescer(scheduler, [&applied](const NotchSettingsDragCoalescer::Mutation& mutation) {
        mutation(applied.settings);
        applied.widths.push_back(applied.settings.expandedWidth);
    });
}

void submitWidth(NotchSettingsDragCoalescer& coalescer, double width) {
    coalescer.submit("expandedWidth", [width](NotchSettings& settings) { settings.expandedWidth = width; });
}

TEST(NotchSettingsDragCoalescer, aBurstAppliesItsFirstValueAtOnceAndItsLastAfterTheInterval) {
    fakes::FakeScheduler scheduler;
    Applied applied;
    auto coalescer = coalescerFor(scheduler, applied);
    for (int step = 0; step <= 30; ++step) {
        submitWidth(coalescer, 360 + step * 10);
    }
    EXPECT_EQ(applied.widths, std::vector<double>{360});
    EXPECT_EQ(coalescer.preview(applied.settings).expandedWidth, 660);
    scheduler.advance(NotchSettingsDragCoalescer::defaultInterval);
    EXPECT_EQ(applied.widths, (std::vector<double>{360, 660}));
    EXPECT_FALSE(coalescer.hasPending());
    scheduler.advance(1s);
    EXPECT_EQ(applied.widths.size(), 2u);
    // A change after the pause lands at once again.
    submitWidth(coalescer, 400);
    EXPECT_EQ(applied.widths.back(), 400);
}

TEST(NotchSettingsDragCoalescer, aSteadyDragIsAppliedAtMostOncePerIntervalAndEndsOnItsLastValue) {
    fakes::FakeScheduler scheduler;
    Applied applied;
    auto coalescer = coalescerFor(scheduler, applied);
    // A two-second drag reporting a step every 10 ms.
    for (int step = 0; step < 200; ++step) {
        submitWidth(coalescer, 360 + (step % 31) * 10);
        scheduler.advance(10ms);
    }
    scheduler.advance(NotchSettingsDragCoalescer::defaultInterval);
    EXPECT_LE(applied.widths.size(), 2000 / 150 + 2u);
    EXPECT_EQ(applied.settings.expandedWidth, 360 + (199 % 31) * 10);
}

TEST(NotchSettingsDragCoalescer, waitingChangesOfDifferentFieldsAllLand) {
    fakes::FakeScheduler scheduler;
    Applied applied;
    auto coalescer = coalescerFor(scheduler, applied);
    submitWidth(coalescer, 400);
    submitWidth(coalescer, 500);
    coalescer.submit("hoverDelayMs", [](NotchSettings& settings) { settings.hoverDelayMs = 340; });
    coalescer.flush();
    EXPECT_EQ(applied.settings.expandedWidth, 500);
    EXPECT_EQ(applied.settings.hoverDelayMs, 340);
    EXPECT_EQ(applied.widths.size(), 2u);
}

} // namespace
} // namespace notch
