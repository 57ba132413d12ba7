#include "DovuNotchApp/Controllers/NotchRestingMemory.hpp"

#include "fakes/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using notch::NotchVisualState;

namespace {

struct Step {
    NotchVisualState state;
    std::chrono::milliseconds then;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int releases;
};

TEST(NotchRestingMemory, releasesOncePerRestThatLastsTheSettleTime) {
    const std::vector<Case> cases = {
        {"the start's rest", {{NotchVisualState::collapsed, 5s}}, 1},
        {"a long rest, told again and again",
         {{NotchVisualState::collapsed, 3s}, {NotchVisualState::collapsed, 3s}, {NotchVisualState::peek, 60s}},
         1},
        {"opened before it settled", {{NotchVisualState::collapsed, 4s}, {NotchVisualState::expanded, 60s}}, 0},
        {"a drag over it before it settled", {{NotchVisualState::peek, 2s}, {NotchVisualState::dragTarget, 60s}}, 0},
        {"each rest after an opening",
         {{NotchVisualState::collapsed, 6s},
          {NotchVisualState::expanded, 20s},
          {NotchVisualState::collapsed, 1s},
          {NotchVisualState::expanded, 1s},
          {NotchVisualState::collapsed, 5s}},
         2},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fakes::FakeScheduler scheduler;
        int releases = 0;
        notch::NotchRestingMemory memory(scheduler, [&releases] { ++releases; });
        for (const auto& step : testCase.steps) {
            memory.islandStateChanged(step.state);
            scheduler.advance(step.then);
        }
        EXPECT_EQ(releases, testCase.releases);
    }
}

TEST(NotchRestingMemory, goingFirstCancelsARelease) {
    fakes::FakeScheduler scheduler;
    int releases = 0;
    {
        notch::NotchRestingMemory memory(scheduler, [&releases] { ++releases; });
        memory.islandStateChanged(NotchVisualState::collapsed);
    }
    scheduler.advance(10s);
    EXPECT_EQ(releases, 0);
}

} // namespace
