#include "Platform/Core/Threading/ThreadExecutor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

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
