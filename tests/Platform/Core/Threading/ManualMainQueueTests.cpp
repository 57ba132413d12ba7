#include "Platform/Core/Threading/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using platform::ManualMainQueue;

TEST(ManualMainQueue, tasksPostedFromWorkersRunInOrderOnDrainingThread) {
    ManualMainQueue queue;
    std::vector<int> order;
    const auto drainer = std::this_thread::get_id();
    std::thread worker([&] {
        for (int index = 0; index < 100; ++index) {
            queue.post([&, index] {
                EXPECT_EQ(std::this_thread::get_id(), drainer);
                order.push_back(index);
            });
        }
    });
    worker.join();
    EXPECT_EQ(queue.drain(), 100u);
    ASSERT_EQ(order.size(), 100u);
    for (int index = 0; index < 100; ++index) {
        EXPECT_EQ(order[index], index);
    }
}

TEST(ManualMainQueue, tasksPostedWhileDrainingRunInTheSameDrain) {
    ManualMainQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(queue.pendingCount(), 0u);
}
