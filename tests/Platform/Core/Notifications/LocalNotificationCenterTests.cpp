#include "Platform/Core/Notifications/LocalNotificationCenter.hpp"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using platform::LocalNotification;
using platform::LocalNotificationCenter;

TEST(LocalNotificationCenter, deliversByNameWithTheValueOnThePostingThread) {
    LocalNotificationCenter center;
    std::vector<std::string> received;
    std::thread::id deliveredOn;
    center.addObserver("com.ruvazevu.languageDidChange", [&](const LocalNotification& notification) {
        received.push_back(std::any_cast<std::string>(notification.object));
        deliveredOn = std::this_thread::get_id();
    });
    center.addObserver("other", [&](const LocalNotification&) { received.push_back("other"); });

    std::thread poster([&] { center.post("com.ruvazevu.languageDidChange", std::string("de")); });
    const auto posterId = poster.get_id();
    poster.join();

    EXPECT_EQ(received, std::vector<std::string>{"de"});
    EXPECT_EQ(deliveredOn, posterId);
}

TEST(LocalNotificationCenter, observersRemovedDuringDeliveryAreNotCalledAfterwards) {
    LocalNotificationCenter center;
    std::vector<std::string> calls;
    LocalNotificationCenter::Token self = 0;
    LocalNotificationCenter::Token later = 0;
    self = center.addObserver("n", [&](const LocalNotification&) {
        calls.push_back("self");
        center.removeObserver(self);
        center.removeObserver(later);
        center.addObserver("n", [&](const LocalNotification&) { calls.push_back("added"); });
    });
    later = center.addObserver("n", [&](const LocalNotification&) { calls.push_back("later"); });

    center.post("n");
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(LocalNotificationCenter, subscriptionRemovesTheObserverWhenItEnds) {
    LocalNotificationCenter center;
    int calls = 0;
    {
        auto subscription = center.observe("n", [&](const LocalNotification&) { ++calls; });
        center.post("n");
    }
    center.post("n");
    center.removeObserver(12345);
    EXPECT_EQ(calls, 1);
}
