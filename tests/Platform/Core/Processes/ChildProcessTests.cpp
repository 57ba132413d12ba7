#include "Platform/Core/Processes/ChildProcess.hpp"

#include "support/Deadline.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using platform::ChildProcess;
using platform::ProcessExit;
using testing_support::withinDeadline;

namespace {

std::shared_ptr<ChildProcess> startShell(const std::string& script) {
    auto spawned = ChildProcess::spawn({.executable = "/bin/sh", .arguments = {"-c", script}});
    EXPECT_TRUE(spawned) << (spawned ? "" : spawned.error().message);
    return spawned ? spawned.value() : nullptr;
}

} // namespace

TEST(ChildProcess, reportsExitCodesAndSignalsApart) {
    for (const auto& [script, reason, code] : std::vector<std::tuple<std::string, ProcessExit::Reason, int>>{
             {"exit 9", ProcessExit::Reason::exited, 9},
             {"kill -KILL $$", ProcessExit::Reason::signalled, SIGKILL},
             {"kill -TERM $$", ProcessExit::Reason::signalled, SIGTERM},
         }) {
        SCOPED_TRACE(script);
        auto child = startShell(script);
        ASSERT_TRUE(child);
        const auto exit = withinDeadline(std::chrono::seconds(5), [&] { return child->wait(nullptr); });
        EXPECT_EQ(exit.reason, reason);
        EXPECT_EQ(exit.code, code);
        EXPECT_FALSE(exit.terminatedByRequest);
    }
}

TEST(ChildProcess, aMissingProgramIsALaunchError) {
    auto spawned = ChildProcess::spawn({.executable = "/nonexistent/dovu-tool"});
    ASSERT_FALSE(spawned);
    EXPECT_EQ(spawned.error().code, "launchFailed");
    EXPECT_NE(spawned.error().message.find("/nonexistent/dovu-tool"), std::string::npos);
}

TEST(ChildProcess, aTimeOutKillsAChildThatIgnoresTermination) {
    auto child = startShell("trap '' TERM; while :; do sleep 0.05; done");
    ASSERT_TRUE(child);
    const auto exit = withinDeadline(std::chrono::seconds(5), [&] {
        return child->wait(nullptr,
                           {.timeout = std::chrono::milliseconds(100), .killGrace = std::chrono::milliseconds(200)});
    });
    EXPECT_TRUE(exit.timedOut);
    EXPECT_EQ(exit.reason, ProcessExit::Reason::signalled);
    EXPECT_EQ(exit.code, SIGKILL);
    EXPECT_FALSE(child->isRunning());
}

TEST(ChildProcess, terminationAfterTheChildWasReapedDoesNothing) {
    auto child = startShell("exit 0");
    ASSERT_TRUE(child);
    withinDeadline(std::chrono::seconds(5), [&] { return child->wait(nullptr); });
    child->requestTermination();
    EXPECT_FALSE(child->isRunning());
}

TEST(ChildProcess, droppingAnUnwaitedChildEndsIt) {
    auto child = startShell("sleep 30");
    ASSERT_TRUE(child);
    const int pid = child->pid();
    withinDeadline(std::chrono::seconds(5), [&] { child.reset(); });
    EXPECT_NE(::kill(pid, 0), 0);
}
