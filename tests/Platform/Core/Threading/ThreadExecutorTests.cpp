#include "Platform/Core/Threading/ThreadExecutor.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>

using platform::ThreadExecutor;

TEST(ThreadExecutor, aBlockedTaskDoesNotHoldUpOthers) {
    ThreadExecutor executor;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<int> finished{0};
    executor.post([released, &finished] {
        released.wait();
        ++finished;
    });
    std::promise<void> second;
    executor.post([&] {
        ++finished;
        second.set_value();
    });
    ASSERT_EQ(second.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(finished.load(), 1);
    release.set_value();
    executor.waitUntilIdle();
    EXPECT_EQ(finished.load(), 2);
    EXPECT_EQ(executor.runningCount(), 0u);
}

TEST(ThreadExecutor, destructionWaitsForRunningTasks) {
    std::atomic<bool> done{false};
    {
        ThreadExecutor executor;
        executor.post([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
        });
    }
    EXPECT_TRUE(done);
}

namespace {

std::thread::id threadOfNextTask(ThreadExecutor& executor) {
    std::thread::id ran;
    executor.post([&ran] { ran = std::this_thread::get_id(); });
    executor.waitUntilIdle();
    return ran;
}

} // namespace

TEST(ThreadExecutor, tasksOneAfterAnotherShareOneThread) {
    ThreadExecutor executor;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 20; ++i) {
        threads.insert(threadOfNextTask(executor));
    }
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(executor.threadCount(), 1u);
}

// The thread left waiting by the first task is promised to one task only: the second task
// posted behind a blocked one still runs at once.
TEST(ThreadExecutor, aWaitingThreadTakesOneTaskAndTheNextGetsAThreadOfItsOwn) {
    ThreadExecutor executor;
    threadOfNextTask(executor);
    std::promise<void> release;
    auto released = release.get_future().share();
    executor.post([released] { released.wait(); });
    std::promise<void> second;
    executor.post([&second] { second.set_value(); });
    EXPECT_EQ(second.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    release.set_value();
    executor.waitUntilIdle();
    EXPECT_EQ(executor.threadCount(), 2u);
}

TEST(ThreadExecutor, aBurstLeavesAFewThreadsThatLaterTasksReuse) {
    ThreadExecutor executor;
    constexpr int burst = ThreadExecutor::keptIdleThreads + 3;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::mutex mutex;
    std::set<std::thread::id> burstThreads;
    for (int i = 0; i < burst; ++i) {
        executor.post([&, released] {
            {
                std::lock_guard lock(mutex);
                burstThreads.insert(std::this_thread::get_id());
            }
            released.wait();
        });
    }
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            std::lock_guard lock(mutex);
            return burstThreads.size() == static_cast<std::size_t>(burst);
        },
        std::chrono::seconds(5)))
        << "the tasks of a burst did not all run at once";
    release.set_value();
    executor.waitUntilIdle();
    EXPECT_TRUE(testing_support::waitUntil([&] { return executor.threadCount() == ThreadExecutor::keptIdleThreads; },
                                           std::chrono::seconds(5)))
        << executor.threadCount() << " threads stayed";
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(burstThreads.contains(threadOfNextTask(executor)));
    }
    EXPECT_EQ(executor.threadCount(), ThreadExecutor::keptIdleThreads);
}

TEST(ThreadExecutor, aHeldExecutorStartsNoThreadUntilItRuns) {
    ThreadExecutor executor(ThreadExecutor::Start::held);
    std::atomic<int> finished{0};
    executor.post([&] { ++finished; });
    executor.post([&] { ++finished; });
    // With no thread, nothing can have run.
    EXPECT_EQ(executor.threadCount(), 0u);
    EXPECT_EQ(finished.load(), 0);
    EXPECT_EQ(executor.runningCount(), 2u);

    executor.startRunning();
    EXPECT_TRUE(testing_support::waitUntil([&] { return finished.load() == 2; }, std::chrono::seconds(5)));
    executor.post([&] { ++finished; });
    executor.waitUntilIdle();
    EXPECT_EQ(finished.load(), 3);
}

TEST(ThreadExecutor, waitingForAHeldExecutorRunsWhatItHolds) {
    std::atomic<bool> done{false};
    {
        ThreadExecutor executor(ThreadExecutor::Start::held);
        executor.post([&] { done = true; });
    }
    EXPECT_TRUE(done);
}
