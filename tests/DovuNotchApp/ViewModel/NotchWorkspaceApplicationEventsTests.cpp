#include "DovuNotchApp/ViewModel/NotchWorkspaceApplicationEvents.hpp"
#include "fakes/FakeScheduler.hpp"
#include "fakes/FakeWorkspace.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

using namespace std::chrono_literals;

platform::RunningApplication program(int pid) {
    return {pid, "org.example.p" + std::to_string(pid), {}, {}};
}

TEST(NotchWorkspaceApplicationEvents, TellsStartsAndQuitsOfBundleProgramsOncePerPoll) {
    fakes::FakeWorkspace workspace("/home/user", {});
    workspace.setRunning({program(10), program(11)});
    fakes::FakeScheduler scheduler;
    NotchWorkspaceApplicationEvents events(workspace, scheduler);
    int launches = 0;
    int quits = 0;
    auto launched = events.onApplicationLaunched([&] { ++launches; });
    auto terminated = events.onApplicationTerminated([&] { ++quits; });

    struct Step {
        const char* name;
        std::vector<int> running;
        int launches;
        int quits;
    };
    const Step steps[] = {
        {"unchangedTellsNothing", {10, 11}, 0, 0},
        {"twoStartsOneNotice", {10, 11, 12, 13}, 1, 0},
        {"quit", {10, 12, 13}, 1, 1},
        {"restartUnderNewProcess", {12, 13, 14}, 2, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<platform::RunningApplication> running;
        for (int pid : step.running) {
            running.push_back(program(pid));
        }
        workspace.setRunning(running);
        scheduler.advance(NotchWorkspaceApplicationEvents::pollInterval);
        EXPECT_EQ(launches, step.launches);
        EXPECT_EQ(quits, step.quits);
    }
}

TEST(NotchWorkspaceApplicationEvents, ProgramsRunningBeforeTheFirstTurnAreNoLaunches) {
    fakes::FakeWorkspace workspace("/home/user", {});
    workspace.setRunning({program(10)});
    fakes::FakeScheduler scheduler;
    NotchWorkspaceApplicationEvents events(workspace, scheduler);
    int launches = 0;
    auto launched = events.onApplicationLaunched([&] { ++launches; });
    // Started while the app itself was still starting: already there when it first looks.
    workspace.setRunning({program(10), program(11)});
    scheduler.advance(0ms);
    scheduler.advance(NotchWorkspaceApplicationEvents::pollInterval);
    EXPECT_EQ(launches, 0);
    workspace.setRunning({program(10), program(11), program(12)});
    scheduler.advance(NotchWorkspaceApplicationEvents::pollInterval);
    EXPECT_EQ(launches, 1);
}

TEST(NotchWorkspaceApplicationEvents, ActivationComesFromTheGivenSourceOnly) {
    fakes::FakeWorkspace workspace("/home/user", {});
    fakes::FakeScheduler scheduler;
    int activations = 0;
    {
        NotchWorkspaceApplicationEvents silent(workspace, scheduler);
        auto subscription = silent.onApplicationActivated([&] { ++activations; });
    }
    platform::ChangeSignal activeWindowChanged;
    NotchWorkspaceApplicationEvents events(workspace, scheduler, [&](std::function<void()> handler) {
        return activeWindowChanged.subscribe(std::move(handler));
    });
    auto subscription = events.onApplicationActivated([&] { ++activations; });
    activeWindowChanged.notify();
    EXPECT_EQ(activations, 1);
}

} // namespace
} // namespace notch
