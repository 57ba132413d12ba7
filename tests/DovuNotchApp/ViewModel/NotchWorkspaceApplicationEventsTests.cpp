#include "DovuNotchApp/ViewModel/NotchWorkspaceApplicationEvents.hpp"
#include "fakes/FakeBundleProgramWatcher.hpp"
#include "fakes/FakeScheduler.hpp"
#include "fakes/FakeWorkspace.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

using namespace std::chrono_literals;

platform::RunningApplication program(int pid) {
    return {pid, "org.example.p" + std::to_string(pid), {}, {}};
}

std::vector<platform::RunningApplication> programs(const std::vector<int>& pids) {
    std::vector<platform::RunningApplication> running;
    for (int pid : pids) {
        running.push_back(program(pid));
    }
    return running;
}

// Without a watcher, or with folders it cannot watch, the programs are listed every few seconds.
TEST(NotchWorkspaceApplicationEvents, TellsStartsAndQuitsOfBundleProgramsOncePerPollWhereNothingIsWatched) {
    for (const bool withWatcher : {false, true}) {
        SCOPED_TRACE(withWatcher ? "foldersUnwatchable" : "noWatcher");
        fakes::FakeWorkspace workspace("/home/user", {});
        workspace.setRunning(programs({10, 11}));
        fakes::FakeScheduler scheduler;
        fakes::FakeBundleProgramWatcher watcher;
        watcher.canWatchFolders = false;
        NotchWorkspaceApplicationEvents events(workspace, scheduler, {}, withWatcher ? &watcher : nullptr);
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
            workspace.setRunning(programs(step.running));
            scheduler.advance(NotchWorkspaceApplicationEvents::pollInterval);
            EXPECT_EQ(launches, step.launches);
            EXPECT_EQ(quits, step.quits);
        }
        EXPECT_FALSE(watcher.watchesEnd(12));
    }
}

TEST(NotchWorkspaceApplicationEvents, WatchedFoldersAreListedAfterAnOpenOnceMoreLaterAndOtherwiseRarely) {
    fakes::FakeWorkspace workspace("/home/user", {"/home/user/Applications", "/Applications"});
    workspace.setRunning(programs({10}));
    fakes::FakeScheduler scheduler;
    fakes::FakeBundleProgramWatcher watcher;
    NotchWorkspaceApplicationEvents events(workspace, scheduler, {}, &watcher);
    int launches = 0;
    auto launched = events.onApplicationLaunched([&] { ++launches; });
    scheduler.advance(0ms);
    EXPECT_EQ(watcher.watchedFolders, workspace.applicationDirectories());
    EXPECT_EQ(workspace.runningListings(), 1);
    scheduler.advance(NotchWorkspaceApplicationEvents::pollInterval * 5);
    EXPECT_EQ(workspace.runningListings(), 1) << "listed with nothing opened";

    // The opens of one start: one listing soon after them.
    workspace.setRunning(programs({10, 11}));
    watcher.started.notify();
    watcher.started.notify();
    scheduler.advance(NotchWorkspaceApplicationEvents::startListingDelay);
    EXPECT_EQ(workspace.runningListings(), 2);
    EXPECT_EQ(launches, 1);
    // A process that became its program only after that listing is found by the next one.
    workspace.setRunning(programs({10, 11, 12}));
    scheduler.advance(NotchWorkspaceApplicationEvents::startFollowUpDelay);
    EXPECT_EQ(workspace.runningListings(), 3);
    EXPECT_EQ(launches, 2);

    // One started from outside the watched folders opens nothing there.
    workspace.setRunning(programs({10, 11, 12, 13}));
    scheduler.advance(NotchWorkspaceApplicationEvents::fallbackListingInterval - 1ms);
    EXPECT_EQ(launches, 2);
    scheduler.advance(1ms);
    EXPECT_EQ(workspace.runningListings(), 4);
    EXPECT_EQ(launches, 3);
    EXPECT_TRUE(watcher.watchesEnd(13));
}

TEST(NotchWorkspaceApplicationEvents, TheEndOfAListedProgramIsToldAtOnceAndOnlyOnce) {
    fakes::FakeWorkspace workspace("/home/user", {"/Applications"});
    workspace.setRunning(programs({10, 11}));
    fakes::FakeScheduler scheduler;
    fakes::FakeBundleProgramWatcher watcher;
    NotchWorkspaceApplicationEvents events(workspace, scheduler, {}, &watcher);
    int quits = 0;
    auto terminated = events.onApplicationTerminated([&] { ++quits; });
    scheduler.advance(0ms);
    ASSERT_TRUE(watcher.watchesEnd(11));

    workspace.setRunning(programs({10}));
    watcher.end(11);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(workspace.runningListings(), 1);
    EXPECT_FALSE(watcher.watchesEnd(11));
    watcher.started.notify();
    scheduler.advance(NotchWorkspaceApplicationEvents::startListingDelay);
    EXPECT_EQ(quits, 1) << "the listing told the same end again";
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
