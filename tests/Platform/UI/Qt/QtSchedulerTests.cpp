#include "Platform/UI/Qt/QtScheduler.hpp"
#include "support/GuiApplication.hpp"
#include "support/QtEventPump.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using test::pumpUntil;

using namespace std::chrono_literals;

TEST(QtScheduler, RunsTimersInDueOrderAndSkipsCancelledOnes) {
    test::ensureGuiApplication();
    QObject context;
    QtScheduler scheduler(&context);
    std::vector<std::string> ran;

    auto late = scheduler.schedule(60ms, [&] { ran.push_back("late"); });
    auto early = scheduler.schedule(10ms, [&] { ran.push_back("early"); });
    auto cancelled = scheduler.schedule(20ms, [&] { ran.push_back("cancelled"); });
    cancelled.reset();
    Subscription selfEnding;
    selfEnding = scheduler.schedule(30ms, [&] {
        selfEnding.reset(); // ending its own subscription from inside is allowed
        ran.push_back("selfEnding");
    });

    ASSERT_TRUE(pumpUntil([&] { return ran.size() == 3; }, 5000));
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "selfEnding", "late"}));
    EXPECT_LE(std::chrono::abs(scheduler.now() - std::chrono::system_clock::now()), 1s);
}

TEST(QtScheduler, TimersDieWithTheirContext) {
    test::ensureGuiApplication();
    bool ran = false;
    Subscription outlived;
    {
        QObject context;
        QtScheduler scheduler(&context);
        outlived = scheduler.schedule(5ms, [&] { ran = true; });
    }
    QElapsedTimer elapsed;
    elapsed.start();
    pumpUntil([&] { return elapsed.elapsed() > 50; }, 5000);
    outlived.reset(); // after its timer is gone: nothing happens
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace platform
