#include "ViruVor/System/DovuProcessRunner.hpp"

#include "support/Deadline.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>

using dovu::DovuLanguage;
using dovu::DovuProcessCancellation;
using dovu::DovuProcessError;
using dovu::DovuProcessResult;
using dovu::DovuProcessRunner;
using dovu::DovuProcessRunOptions;
using testing_support::withinDeadline;

namespace {

using RunResult = platform::Result<DovuProcessResult, DovuProcessError>;

RunResult runShell(const std::string& script, DovuProcessRunOptions options = {}) {
    return withinDeadline(std::chrono::seconds(10), [&] {
        return DovuProcessRunner::run("/bin/sh", {"-c", script}, options);
    });
}

std::string numbersUpTo(int last) {
    std::string text;
    for (int number = 1; number <= last; ++number) {
        text += std::to_string(number) + "\n";
    }
    return text;
}

// Whether a process is gone or only a zombie waiting for its new parent to reap it.
bool hasEnded(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    if (!(stat >> pidText >> name >> state)) {
        return true;
    }
    return state == "Z" || state == "X";
}

bool endsWithin(int pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!hasEnded(pid)) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

TEST(DovuProcessRunner, standardOutputKeepsItsTailUnlessAllIsAskedFor) {
    const std::string all = numbersUpTo(20000);
    ASSERT_GT(all.size(), 100000u);

    auto bounded = runShell("seq 1 20000");
    ASSERT_TRUE(bounded);
    EXPECT_EQ(bounded->standardOutput, all.substr(all.size() - DovuProcessRunner::tailLimit));

    auto full = runShell("seq 1 20000", {.captureFullStdout = true});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->standardOutput, all);
}

TEST(DovuProcessRunner, standardErrorIsAlwaysBounded) {
    const std::string all = numbersUpTo(8000);
    ASSERT_GT(all.size(), DovuProcessRunner::tailLimit);
    for (bool captureFullStdout : {false, true}) {
        SCOPED_TRACE(captureFullStdout);
        auto result = runShell("seq 1 8000 >&2", {.captureFullStdout = captureFullStdout});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->standardError, all.substr(all.size() - DovuProcessRunner::tailLimit));
    }
}

TEST(DovuProcessRunner, exitCodesAndSignalsAreReportedApart) {
    auto three = runShell("exit 3");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->exitCode, 3);
    EXPECT_FALSE(three->wasSignalled());

    auto nine = runShell("exit 9");
    ASSERT_TRUE(nine);
    EXPECT_FALSE(nine->wasSignalled());

    auto killed = runShell("kill -KILL $$");
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->exitCode, SIGKILL);
    EXPECT_TRUE(killed->wasSignalled());
}

TEST(DovuProcessRunner, aTokenCancelledBeforehandLaunchesNothing) {
    testing_support::TemporaryDirectory folder;
    auto token = std::make_shared<DovuProcessCancellation>();
    token->cancel();
    auto result = runShell("touch '" + (folder / "ran").string() + "'", {.cancellation = token});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), DovuProcessError::Kind::cancelled);
    EXPECT_FALSE(std::filesystem::exists(folder / "ran"));

    auto again = runShell("true", {.cancellation = token});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind(), DovuProcessError::Kind::cancelled);
}

TEST(DovuProcessRunner, cancellingWhileTheChildSleepsEndsTheRun) {
    auto token = std::make_shared<DovuProcessCancellation>();
    std::thread watchdog([token] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        token->cancel();
    });
    auto result = runShell("sleep 30", {.cancellation = token});
    watchdog.join();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), DovuProcessError::Kind::cancelled);
}

TEST(DovuProcessRunner, aChildIgnoringTerminationIsKilledWithItsWholeGroup) {
    testing_support::TemporaryDirectory folder;
    const auto pids = folder / "pids";
    auto token = std::make_shared<DovuProcessCancellation>();
    std::thread watchdog([token, pids] {
        while (!std::filesystem::exists(pids)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        token->cancel();
    });
    auto result = runShell("trap '' TERM; sleep 30 & echo $$ $! > '" + pids.string() + "'; wait; wait",
                           {.cancellation = token, .terminationGrace = std::chrono::milliseconds(200)});
    watchdog.join();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), DovuProcessError::Kind::cancelled);

    int child = 0;
    int grandchild = 0;
    std::ifstream(pids) >> child >> grandchild;
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(endsWithin(child, std::chrono::seconds(2)));
    EXPECT_TRUE(endsWithin(grandchild, std::chrono::seconds(2)));
}

TEST(DovuProcessRunner, aGrandchildHoldingThePipesCannotHoldTheRun) {
    const auto started = std::chrono::steady_clock::now();
    auto result = runShell("sleep 3 & echo started");
    ASSERT_TRUE(result);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(result->standardOutput, "started\n");
    EXPECT_EQ(result->exitCode, 0);
}

TEST(DovuProcessRunner, aTimeOutEndsTheRun) {
    auto result = runShell("trap '' TERM; sleep 30", {.timeout = std::chrono::milliseconds(100),
                                                      .terminationGrace = std::chrono::milliseconds(100)});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), DovuProcessError::Kind::timedOut);
    EXPECT_EQ(result.error().errorDescription(DovuLanguage::en), "Process timed out after 0.1 s.");
}

TEST(DovuProcessRunner, liveOutputCarriesASplitCharacterOverToTheNextRead) {
    std::mutex mutex;
    std::vector<std::string> chunks;
    auto result = runShell("printf 'a\\303'; sleep 0.2; printf '\\247b\\n'", {.onOutput = [&](std::string_view text) {
                               std::lock_guard lock(mutex);
                               chunks.emplace_back(text);
                           }});
    ASSERT_TRUE(result);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], "a");
    EXPECT_EQ(chunks[1], "\xC3\xA7"
                         "b\n");
    EXPECT_EQ(result->stdoutString(), "a\xC3\xA7"
                                      "b\n");
}

TEST(DovuProcessRunner, invalidBytesAreKeptAndShownAsReplacementCharacters) {
    auto result = runShell("printf 'x\\377y'");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput, "x\xFFy");
    EXPECT_EQ(result->stdoutString(), "x\xEF\xBF\xBDy");
}

TEST(DovuProcessRunner, environmentOverridesOneKeyAndKeepsTheRest) {
    ::setenv("DOVU_RUNNER_KEPT", "kept", 1);
    ::setenv("DOVU_RUNNER_CHANGED", "old", 1);
    auto result = runShell("printf '%s %s' \"$DOVU_RUNNER_KEPT\" \"$DOVU_RUNNER_CHANGED\"",
                           {.environment = std::map<std::string, std::string>{{"DOVU_RUNNER_CHANGED", "new"}}});
    ::unsetenv("DOVU_RUNNER_KEPT");
    ::unsetenv("DOVU_RUNNER_CHANGED");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput, "kept new");
}

TEST(DovuProcessRunner, startsInTheGivenFolder) {
    testing_support::TemporaryDirectory folder;
    auto result = runShell("pwd -P", {.workingDirectory = folder.path()});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput, std::filesystem::canonical(folder.path()).string() + "\n");
}

TEST(DovuProcessRunner, aProgramThatCannotStartIsALaunchError) {
    auto result = DovuProcessRunner::run("/nonexistent/dovu-tool", {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), DovuProcessError::Kind::launchFailed);
}

TEST(DovuProcessError, descriptions) {
    struct Case {
        const char* name;
        DovuProcessError error;
        DovuLanguage language;
        std::string text;
    };
    const Case cases[] = {
        {"notFoundEn", DovuProcessError::binaryNotFound("dovuram"), DovuLanguage::en,
         "Required executable 'dovuram' was not found."},
        {"notFoundTr", DovuProcessError::binaryNotFound("dovuram"), DovuLanguage::tr,
         "Gerekli 'dovuram' aracı bulunamadı."},
        {"stderrTrimmed", DovuProcessError::nonZeroExit(2, "\n  disk full \n"), DovuLanguage::en, "disk full"},
        {"blankStderrEn", DovuProcessError::nonZeroExit(2, " \n\t"), DovuLanguage::en, "Process exited with code 2."},
        {"blankStderrTr", DovuProcessError::nonZeroExit(2, ""), DovuLanguage::tr, "Process exited with code 2."},
        {"cancelledEn", DovuProcessError::cancelled(), DovuLanguage::en, "Operation cancelled."},
        {"cancelledTr", DovuProcessError::cancelled(), DovuLanguage::tr, "İşlem iptal edildi."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.errorDescription(c.language), c.text);
    }
}
