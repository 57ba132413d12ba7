#include "ViruVor/System/DovuSuiteCLIBridge.hpp"
#include "fakes/FakeWorkspace.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

using dovu::DovuSuiteApp;
using dovu::DovuSuiteCLIBridge;
using dovu::DovuSuiteCommandEnvelope;
using dovu::DovuSuiteCommandKind;
using dovu::DovuSuiteCommandResult;
using dovu::DovuSuiteCommandTransport;
using namespace std::chrono_literals;

namespace {

// Sibling tools written by the test as small shell scripts in a folder of their own.
class DovuSuiteCLIBridgeRun : public testing::Test {
protected:
    void writeTool(const std::string& name, const std::string& body) {
        const auto file = folder / "tools" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    DovuSuiteCommandResult runRaw(DovuSuiteApp app, std::vector<std::string> arguments,
                                  std::chrono::milliseconds timeout = 10s) {
        return DovuSuiteCLIBridge::runRawCLI(app, arguments, workspace, {tools()}, timeout);
    }

    // Runs on a worker and fails the test instead of hanging when the run does not end in time.
    DovuSuiteCommandResult runRawWithin(std::chrono::seconds deadline, DovuSuiteApp app,
                                        std::chrono::milliseconds timeout) {
        auto future = std::async(std::launch::async, [=, this] { return runRaw(app, {}, timeout); });
        if (future.wait_for(deadline) != std::future_status::ready) {
            ADD_FAILURE() << "the tool run did not end within " << deadline.count() << " s";
            std::abort();
        }
        return future.get();
    }

    std::string tools() const { return (folder / "tools").string(); }

    testing_support::TemporaryDirectory folder;
    fakes::FakeWorkspace workspace{folder / "home", {folder / "Applications"}};
};

DovuSuiteCommandEnvelope envelope(DovuSuiteCommandKind kind, std::optional<std::string> payload = std::nullopt) {
    return {.id = platform::Uuid::random(),
            .timestamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
            .sourceApp = DovuSuiteApp::dovuNotch,
            .targetApp = DovuSuiteApp::dovuRAM,
            .kind = kind,
            .targetPID = std::nullopt,
            .targetName = std::nullopt,
            .payload = std::move(payload)};
}

} // namespace

TEST_F(DovuSuiteCLIBridgeRun, runsTheToolWithTheFormsArguments) {
    writeTool("orvofind-cli", R"(printf '{"summary":"%s|%s|%s|%s|%s|%s"}\n' "$1" "$2" "$3" "$4" "$5" "$6")");
    const auto result = DovuSuiteCLIBridge::runCLI(envelope(DovuSuiteCommandKind::findQuickSearch, "-rf $HOME; x"),
                                                   workspace, {tools()}, 10s);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded);
    EXPECT_EQ(result->exitCode, 0);
    EXPECT_EQ(result->transport, DovuSuiteCommandTransport::cli("orvofind-cli"));
    EXPECT_EQ(result->summary, "search|--limit|25|--json|--|-rf $HOME; x");
}

TEST_F(DovuSuiteCLIBridgeRun, noFormOrNoToolGivesNothing) {
    EXPECT_FALSE(
        DovuSuiteCLIBridge::runCLI(envelope(DovuSuiteCommandKind::musicSetVolume, "0.5"), workspace, {tools()}, 10s));
    EXPECT_FALSE(DovuSuiteCLIBridge::runCLI(envelope(DovuSuiteCommandKind::ramThawAll), workspace, {tools()}, 10s));
}

TEST_F(DovuSuiteCLIBridgeRun, missingToolForRawRun) {
    const auto result = runRaw(DovuSuiteApp::dovuRAM, {"status"});
    EXPECT_EQ(result, (DovuSuiteCommandResult{.succeeded = false,
                                              .exitCode = 127,
                                              .standardOutput = "",
                                              .standardError = "DovuRAM CLI binary not found.",
                                              .transport = DovuSuiteCommandTransport::unavailable(),
                                              .summary = "DovuRAM CLI is not installed."}));
}

TEST_F(DovuSuiteCLIBridgeRun, nonZeroExitIsAResultWithTrimmedOutput) {
    writeTool("orvoram", "echo '  partial  '; echo ' \n  pool busy ' >&2; exit 3");
    const auto result = runRaw(DovuSuiteApp::dovuRAM, {"offload"});
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.standardOutput, "partial");
    EXPECT_EQ(result.standardError, "pool busy");
    EXPECT_EQ(result.summary, "pool busy");
    EXPECT_EQ(result.transport, DovuSuiteCommandTransport::cli("orvoram"));
}

TEST_F(DovuSuiteCLIBridgeRun, shortTimeOutIsRaisedToOneSecond) {
    writeTool("orvoram", "sleep 20");
    const auto started = std::chrono::steady_clock::now();
    const auto result = runRawWithin(15s, DovuSuiteApp::dovuRAM, 200ms);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_GE(elapsed, 950ms);
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "Operation cancelled.");
    EXPECT_EQ(result.summary, "Operation cancelled.");
}

TEST_F(DovuSuiteCLIBridgeRun, toolIgnoringTerminationIsKilled) {
    writeTool("orvoram", "trap '' TERM\necho started\nwhile true; do sleep 1; done");
    const auto result = runRawWithin(15s, DovuSuiteApp::dovuRAM, 1s);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.standardError, "Operation cancelled.");
}

TEST_F(DovuSuiteCLIBridgeRun, hugeOutputStopsTheTool) {
    writeTool("orvoram", "exec cat /dev/zero");
    const auto result = runRawWithin(15s, DovuSuiteApp::dovuRAM, 30s);
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.summary, "orvoram wrote more output than allowed and was stopped.");
}

TEST_F(DovuSuiteCLIBridgeRun, outputBelowTheLimitIsKeptWhole) {
    writeTool("orvoram", "head -c 1000000 /dev/zero | tr '\\0' 'a'; echo; echo '[1,2]' >&2");
    const auto result = runRaw(DovuSuiteApp::dovuRAM, {});
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.standardOutput.size(), 1000000u);
}

TEST_F(DovuSuiteCLIBridgeRun, concurrentRunsAreLimited) {
    const auto marks = folder / "running";
    std::filesystem::create_directories(marks);
    writeTool("orvoram", "touch '" + marks.string() + "/'$$\nsleep 0.3\nls '" + marks.string() + "' | wc -l\nrm '" +
                             marks.string() + "/'$$");
    std::vector<std::future<DovuSuiteCommandResult>> runs;
    for (int index = 0; index < 8; ++index) {
        runs.push_back(std::async(std::launch::async, [this] { return runRaw(DovuSuiteApp::dovuRAM, {}, 20s); }));
    }
    for (auto& run : runs) {
        ASSERT_EQ(run.wait_for(30s), std::future_status::ready);
        const auto result = run.get();
        EXPECT_TRUE(result.succeeded) << result.summary;
        EXPECT_LE(std::stoi(result.standardOutput), DovuSuiteCLIBridge::concurrentRunLimit);
    }
}
