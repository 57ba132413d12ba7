#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <gtest/gtest.h>

#include <optional>

using platform::ChangeSignal;
using platform::Subscription;

TEST(ChangeSignal, droppedSubscriptionIsNeverCalledAgain) {
    ChangeSignal signal;
    int calls = 0;
    {
        Subscription subscription = signal.subscribe([&] { ++calls; });
        signal.notify();
    }
    signal.notify();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.observerCount(), 0u);
}

TEST(ChangeSignal, observerRemovedDuringNotificationIsSkipped) {
    ChangeSignal signal;
    int secondCalls = 0;
    std::optional<Subscription> second;
    Subscription first = signal.subscribe([&] { second.reset(); });
    second.emplace(signal.subscribe([&] { ++secondCalls; }));
    signal.notify();
    EXPECT_EQ(secondCalls, 0);
}

TEST(ChangeSignal, subscriptionMayOutliveSignal) {
    Subscription subscription;
    {
        ChangeSignal signal;
        subscription = signal.subscribe([] {});
    }
    subscription.reset();
    SUCCEED();
}
