#include "DovuNotchApp/App/PendingMainQueue.hpp"

#include "Platform/Core/Threading/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(PendingMainQueue, keepsTheOrderAcrossAttaching) {
    notch::PendingMainQueue pending;
    platform::ManualMainQueue main;
    std::string order;
    pending.post([&] { order += "a"; });
    pending.post([&] { order += "b"; });
    EXPECT_EQ(main.drain(), 0U);
    pending.attach(main);
    pending.post([&] { order += "c"; });
    EXPECT_EQ(order, "");
    main.drain();
    EXPECT_EQ(order, "abc");

    pending.close();
    pending.post([&] { order += "d"; });
    EXPECT_EQ(main.drain(), 0U);
}
