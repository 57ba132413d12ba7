#include "ViruVor/System/DovuInternetDate.hpp"
#include "ViruVor/System/DovuSuiteCLIBridge.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"

#include "Platform/Core/Bus/GioDistributedNotificationCenter.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/Core/Threading/ThreadExecutor.hpp"
#include "fakes/FakeDistributedNotificationCenter.hpp"
#include "fakes/FakeWorkspace.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using dovu::DovuSuiteApp;
using dovu::DovuSuiteCommandBus;
using dovu::DovuSuiteCommandEnvelope;
using dovu::DovuSuiteCommandKind;
using dovu::DovuSuiteCommandOptions;
using dovu::DovuSuiteCommandTransport;
using platform::RunningApplication;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::system_clock;

RunningApplication running(DovuSuiteApp app) {
    return {4000 + static_cast<int>(DovuSuiteApp::Value(app)), app.bundleIdentifier(), std::string(app.rawValue()),
            "/Applications/" + app.bundleName()};
}

DovuSuiteCommandEnvelope envelopeAt(Clock::time_point when, DovuSuiteApp target = DovuSuiteApp::dovuNotch,
                                    DovuSuiteCommandKind kind = DovuSuiteCommandKind::notchToggleExpanded) {
    return {.id = platform::Uuid::random(),
            .timestamp = std::chrono::floor<std::chrono::seconds>(when),
            .sourceApp = DovuSuiteApp::dovuMusic,
            .targetApp = target,
            .kind = kind,
            .targetPID = std::nullopt,
            .targetName = std::nullopt,
            .payload = std::nullopt};
}

class DovuSuiteCommandBusTest : public testing::Test {
protected:
    std::filesystem::path commands() const { return folder / "Commands"; }
    std::vector<std::string> commandFiles() const {
        std::vector<std::string> names;
        if (std::filesystem::exists(commands())) {
            for (const auto& entry : std::filesystem::directory_iterator(commands())) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void writeTool(const std::filesystem::path& file, const std::string& body) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    testing_support::TemporaryDirectory folder;
    fakes::FakeWorkspace workspace{folder / "home", {folder / "Applications"}};
    fakes::FakeDistributedNotificationCenter notifications;
    platform::ManualMainQueue mainQueue;
    platform::ThreadExecutor background;
    DovuSuiteCommandBus bus{{workspace, notifications, mainQueue, background}, folder.path()};
};

} // namespace

TEST_F(DovuSuiteCommandBusTest, sendToRunningAppWritesTheSlotAndRings) {
    workspace.setRunning({running(DovuSuiteApp::dovuMusic)});
    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::musicSetVolume, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuMusic,
                         {.payload = "0.750"}));
    EXPECT_EQ(notifications.posted(), std::vector<std::string>{"com.ruvazevu.suite.command.orvomusic"});

    const auto slot = platform::AtomicFile::read(commands() / "orvomusic-cmd.json");
    ASSERT_TRUE(slot);
    const auto json = nlohmann::json::parse(*slot);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "kind", "payload", "sourceApp", "targetApp", "timestamp"}));
    EXPECT_EQ(json["payload"], "0.750");

    struct stat status {};
    ASSERT_EQ(::stat(commands().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(DovuSuiteCommandBusTest, refusalsLeaveNoTrace) {
    workspace.setRunning({running(DovuSuiteApp::dovuRAM)});
    std::filesystem::create_directories(folder / "Applications/DovuMusic.app");
    EXPECT_FALSE(
        bus.send(DovuSuiteCommandKind::ramFreezePID, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM, {.targetPID = 1}));
    // A headless kind never starts its app.
    EXPECT_FALSE(bus.send(DovuSuiteCommandKind::musicNextTrack, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuMusic,
                          {.launchIfNeeded = true}));
    EXPECT_FALSE(bus.send(DovuSuiteCommandKind::ramOpenDiskLab, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuKill,
                          {.launchIfNeeded = true}));
    EXPECT_TRUE(commandFiles().empty());
    EXPECT_TRUE(notifications.posted().empty());
    EXPECT_TRUE(workspace.opened().empty());
}

TEST_F(DovuSuiteCommandBusTest, onlyWindowKindsComeToTheFront) {
    workspace.setRunning({running(DovuSuiteApp::dovuRAM)});
    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::ramToggleHUD, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM,
                         {.bringToFront = true}));
    EXPECT_TRUE(workspace.activated().empty());
    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::ramOpenDiskLab, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM,
                         {.bringToFront = true}));
    EXPECT_EQ(workspace.activated().size(), 1u);
    EXPECT_EQ(notifications.posted().size(), 2u);
}

TEST_F(DovuSuiteCommandBusTest, startingAnAppLeavesTheCommandForItWithoutRinging) {
    std::filesystem::create_directories(folder / "Applications/DovuRAM.app");
    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::ramOpenDiskLab, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM,
                         {.launchIfNeeded = true}));
    ASSERT_EQ(workspace.opened().size(), 1u);
    EXPECT_EQ(workspace.opened()[0].bundle, folder / "Applications/DovuRAM.app");
    EXPECT_EQ(workspace.opened()[0].activation, platform::LaunchActivation::background);
    EXPECT_TRUE(notifications.posted().empty());
    EXPECT_TRUE(bus.peekPendingCommand(DovuSuiteApp::dovuRAM, Clock::now(), 25s));

    // A start that fails is reported.
    workspace.setOpenResult(platform::makeError("launchFailed", "no executable"));
    EXPECT_FALSE(bus.send(DovuSuiteCommandKind::ramOpenDiskLab, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM,
                          {.launchIfNeeded = true}));
}

TEST_F(DovuSuiteCommandBusTest, aSecondCommandDoesNotReplaceAnUnreadFirst) {
    const auto now = Clock::now();
    const auto first = envelopeAt(now - 2s);
    const auto second = envelopeAt(now - 1s);
    ASSERT_TRUE(bus.enqueue(first));
    ASSERT_TRUE(bus.enqueue(second));
    // The slot itself holds the newest, as every build expects.
    EXPECT_EQ(DovuSuiteCommandEnvelope::decode(*platform::AtomicFile::read(commands() / "orvonotch-cmd.json")).value(),
              second);

    EXPECT_EQ(bus.peekPendingCommand(DovuSuiteApp::dovuNotch, now, 25s), first);
    EXPECT_EQ(bus.peekPendingCommand(DovuSuiteApp::dovuNotch, now, 25s), first);
    EXPECT_EQ(bus.consumePendingCommand(DovuSuiteApp::dovuNotch, now, 25s), first);
    EXPECT_EQ(bus.consumePendingCommand(DovuSuiteApp::dovuNotch, now, 25s), second);
    EXPECT_EQ(bus.consumePendingCommand(DovuSuiteApp::dovuNotch, now, 25s), std::nullopt);
    EXPECT_TRUE(commandFiles().empty());
}

TEST_F(DovuSuiteCommandBusTest, readerKeepsOnlyFreshCommandsAddressedToIt) {
    const Clock::time_point now = std::chrono::floor<std::chrono::seconds>(Clock::now());
    struct Row {
        const char* name;
        std::string contents;
        bool accepted;
    };
    const Row rows[] = {
        {"twentyFiveSecondsOld", envelopeAt(now - 25s).encode(), true},
        {"twentyFiveSecondsAhead", envelopeAt(now + 25s).encode(), true},
        {"twentySixSecondsOld", envelopeAt(now - 26s).encode(), false},
        {"addressedToAnotherApp", envelopeAt(now, DovuSuiteApp::dovuRAM, DovuSuiteCommandKind::ramToggleHUD).encode(),
         false},
        {"kindOfANewerBuild",
         R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","timestamp":")" +
             std::string(dovu::DovuInternetDate::format(now)) +
             R"(","sourceApp":"DovuBar","targetApp":"DovuNotch","kind":"notchPeek"})",
         false},
        {"notJSON", "{", false},
        // Further from now than the clock counts in nanoseconds.
        {"stampedIn1677", envelopeAt(*dovu::DovuInternetDate::parse("1677-09-22T00:00:00Z")).encode(), false},
        {"stampedIn2262", envelopeAt(*dovu::DovuInternetDate::parse("2262-04-11T00:00:00Z")).encode(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(platform::AtomicFile::write(commands() / "orvonotch-cmd.json", row.contents));
        EXPECT_EQ(bus.peekPendingCommand(DovuSuiteApp::dovuNotch, now, 25s).has_value(), row.accepted);
        EXPECT_TRUE(std::filesystem::exists(commands() / "orvonotch-cmd.json"));
        EXPECT_EQ(bus.consumePendingCommand(DovuSuiteApp::dovuNotch, now, 25s).has_value(), row.accepted);
        EXPECT_TRUE(commandFiles().empty());
    }
}

TEST_F(DovuSuiteCommandBusTest, slotsInAFolderOfAnotherKindAreNotRead) {
    std::filesystem::create_directories(folder / "elsewhere");
    std::filesystem::create_directory_symlink(folder / "elsewhere", commands());
    ASSERT_TRUE(
        platform::AtomicFile::write(folder / "elsewhere/orvonotch-cmd.json", envelopeAt(Clock::now()).encode()));
    EXPECT_FALSE(bus.consumePendingCommand(DovuSuiteApp::dovuNotch, Clock::now(), 25s));
    EXPECT_FALSE(bus.enqueue(envelopeAt(Clock::now())));
}

TEST_F(DovuSuiteCommandBusTest, existingFolderIsMadePrivate) {
    std::filesystem::create_directories(commands());
    std::filesystem::permissions(commands(), std::filesystem::perms::all);
    ASSERT_TRUE(bus.enqueue(envelopeAt(Clock::now())));
    struct stat status {};
    ASSERT_EQ(::stat(commands().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(DovuSuiteCommandBusTest, listenerCatchesUpWithCommandsWrittenBeforeIt) {
    ASSERT_TRUE(bus.enqueue(envelopeAt(Clock::now() - 10s)));
    std::vector<DovuSuiteCommandEnvelope> handled;
    auto listening =
        bus.startListening(DovuSuiteApp::dovuNotch, [&](const auto& envelope) { handled.push_back(envelope); });
    EXPECT_EQ(mainQueue.drainWaiting(2s), 1u);
    EXPECT_EQ(handled.size(), 1u);
    EXPECT_TRUE(commandFiles().empty());
}

TEST_F(DovuSuiteCommandBusTest, listenerDropsCommandsThatWaitedTooLong) {
    ASSERT_TRUE(bus.enqueue(envelopeAt(Clock::now() - 30s)));
    std::vector<DovuSuiteCommandEnvelope> handled;
    auto listening =
        bus.startListening(DovuSuiteApp::dovuNotch, [&](const auto& envelope) { handled.push_back(envelope); });
    mainQueue.drainWaiting(2s);
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(commandFiles().empty());
}

TEST_F(DovuSuiteCommandBusTest, listenerHandlesEachRingOnTheMainQueueUntilStopped) {
    workspace.setRunning({running(DovuSuiteApp::dovuNotch)});
    std::vector<DovuSuiteCommandKind> handled;
    auto listening =
        bus.startListening(DovuSuiteApp::dovuNotch, [&](const auto& envelope) { handled.push_back(envelope.kind); });
    mainQueue.drainWaiting(2s); // the catch-up check finds nothing

    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::notchToggleExpanded, DovuSuiteApp::dovuMusic, DovuSuiteApp::dovuNotch));
    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::notchToggleExpanded, DovuSuiteApp::dovuKill, DovuSuiteApp::dovuNotch));
    EXPECT_TRUE(handled.empty()); // nothing runs before the main queue does
    mainQueue.drain();
    EXPECT_EQ(handled.size(), 2u);

    listening.reset();
    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::notchToggleExpanded, DovuSuiteApp::dovuMusic, DovuSuiteApp::dovuNotch));
    mainQueue.drain();
    EXPECT_EQ(handled.size(), 2u);
    EXPECT_EQ(notifications.observerCount(), 0u);
}

TEST_F(DovuSuiteCommandBusTest, dataChangedReachesItsObserverOnTheMainQueue) {
    int calls = 0;
    auto observing = bus.observeDataChanged(DovuSuiteApp::dovuRAM, [&] { ++calls; });
    dovu::DovuSuiteCLIBridge::postDataChanged(DovuSuiteApp::dovuRAM, notifications);
    dovu::DovuSuiteCLIBridge::postDataChanged(DovuSuiteApp::dovuKill, notifications);
    EXPECT_EQ(calls, 0);
    mainQueue.drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(DovuSuiteCommandBusTest, headlessSendRunsTheToolInsteadOfTheSlot) {
    const auto marker = folder / "ran";
    writeTool(folder / "home/.local/bin/orvoram-cli", "echo \"$@\" > '" + marker.string() + "'");
    workspace.setRunning({running(DovuSuiteApp::dovuRAM)});
    ASSERT_TRUE(bus.send(DovuSuiteCommandKind::ramThawAll, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM));
    background.waitUntilIdle();
    EXPECT_EQ(*platform::AtomicFile::read(marker), "thaw --all --json\n");
    EXPECT_TRUE(commandFiles().empty());
    EXPECT_TRUE(notifications.posted().empty());
}

TEST_F(DovuSuiteCommandBusTest, executeReportsEachTransport) {
    writeTool(folder / "tools/orvoram-cli", "echo '{\"error\":\"pool busy\"}'; exit 4");
    const std::vector<std::string> tools{(folder / "tools").string()};
    workspace.setRunning({running(DovuSuiteApp::dovuRAM), running(DovuSuiteApp::dovuMixer)});

    // A failing tool is the answer: no fall-back to the running app.
    auto result =
        bus.execute(DovuSuiteCommandKind::ramThawAll, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM, {}, tools, 10s);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.summary, "pool busy");
    EXPECT_EQ(result.transport, DovuSuiteCommandTransport::cli("orvoram-cli"));
    EXPECT_TRUE(notifications.posted().empty());

    result = bus.execute(DovuSuiteCommandKind::mixerMuteAllActive, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuMixer, {},
                         {}, 10s);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.transport, DovuSuiteCommandTransport::liveDaemonSilentIPC());
    EXPECT_EQ(result.summary, "Sent mixerMuteAllActive silently to running DovuMixer.");

    result = bus.execute(DovuSuiteCommandKind::musicNextTrack, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuMusic, {}, {},
                         10s);
    EXPECT_EQ(result.exitCode, 127);
    EXPECT_EQ(result.standardError, "DovuMusic CLI is unavailable and DovuMusic is not running.");

    result = bus.execute(DovuSuiteCommandKind::ramOpenDiskLab, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM,
                         {.bringToFront = true}, {}, 10s);
    EXPECT_EQ(result.summary, "Dispatched ramOpenDiskLab to DovuRAM.");
    EXPECT_EQ(workspace.activated().size(), 1u);

    result = bus.execute(DovuSuiteCommandKind::killOpenPorts, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuKill,
                         {.launchIfNeeded = true}, {}, 10s);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "DovuKill is not installed or unavailable.");
    EXPECT_EQ(result.summary, "DovuKill is not installed.");

    std::filesystem::create_directories(folder / "Applications/DovuKill.app");
    result = bus.execute(DovuSuiteCommandKind::killOpenPorts, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuKill,
                         {.launchIfNeeded = true, .bringToFront = true}, {}, 10s);
    EXPECT_EQ(result.transport, DovuSuiteCommandTransport::guiLaunch());
    EXPECT_EQ(workspace.opened().back().activation, platform::LaunchActivation::activate);

    result = bus.execute(DovuSuiteCommandKind::killProcessTree, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuKill,
                         {.targetPID = 0}, {}, 10s);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardError, "Invalid target PID.");
    EXPECT_EQ(result.summary, "Invalid target process ID.");
}

TEST_F(DovuSuiteCommandBusTest, executeInBackgroundAnswersOnTheMainQueue) {
    std::optional<dovu::DovuSuiteCommandResult> answer;
    bus.executeInBackground(DovuSuiteCommandKind::ramOpenDiskLab, DovuSuiteApp::dovuNotch, DovuSuiteApp::dovuRAM, {},
                            {}, 10s, [&](dovu::DovuSuiteCommandResult result) { answer = std::move(result); });
    background.waitUntilIdle();
    EXPECT_FALSE(answer);
    mainQueue.drain();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->exitCode, 1);
}

// Two programs of the suite, each with its own bus and its own connection, over files alone and
// over the real session bus.
TEST(DovuSuiteCommandBusBetweenProcesses, sendAndReceiveOverFilesAlone) {
    testing_support::TemporaryDirectory folder;
    fakes::FakeWorkspace workspace{folder / "home", {folder / "Applications"}};
    workspace.setRunning({running(DovuSuiteApp::dovuNotch)});
    platform::NullDistributedNotificationCenter senderCenter, receiverCenter;
    platform::ManualMainQueue senderQueue, receiverQueue;
    platform::ThreadExecutor background;
    DovuSuiteCommandBus sender({workspace, senderCenter, senderQueue, background}, folder.path());
    DovuSuiteCommandBus receiver({workspace, receiverCenter, receiverQueue, background}, folder.path());

    ASSERT_TRUE(
        sender.send(DovuSuiteCommandKind::notchToggleExpanded, DovuSuiteApp::dovuMusic, DovuSuiteApp::dovuNotch));
    std::vector<DovuSuiteCommandEnvelope> handled;
    auto listening =
        receiver.startListening(DovuSuiteApp::dovuNotch, [&](const auto& envelope) { handled.push_back(envelope); });
    receiverQueue.drainWaiting(2s);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].sourceApp, DovuSuiteApp::dovuMusic);
}

TEST(DovuSuiteCommandBusBetweenProcesses, sendAndReceiveOverTheSessionBus) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        GTEST_SKIP() << "no session bus (scripts/test.sh runs the suite under dbus-run-session)";
    }
    auto senderCenter = platform::GioDistributedNotificationCenter::connectToSessionBus();
    auto receiverCenter = platform::GioDistributedNotificationCenter::connectToSessionBus();
    ASSERT_TRUE(senderCenter && receiverCenter);
    testing_support::TemporaryDirectory folder;
    fakes::FakeWorkspace workspace{folder / "home", {folder / "Applications"}};
    workspace.setRunning({running(DovuSuiteApp::dovuNotch)});
    platform::ManualMainQueue senderQueue, receiverQueue;
    platform::ThreadExecutor background;
    DovuSuiteCommandBus sender({workspace, **senderCenter, senderQueue, background}, folder.path());
    DovuSuiteCommandBus receiver({workspace, **receiverCenter, receiverQueue, background}, folder.path());

    std::vector<DovuSuiteCommandEnvelope> handled;
    auto listening =
        receiver.startListening(DovuSuiteApp::dovuNotch, [&](const auto& envelope) { handled.push_back(envelope); });
    receiverQueue.drainWaiting(2s); // the catch-up check, with nothing waiting
    background.waitUntilIdle();
    receiverQueue.drain();

    ASSERT_TRUE(
        sender.send(DovuSuiteCommandKind::notchToggleExpanded, DovuSuiteApp::dovuMusic, DovuSuiteApp::dovuNotch));
    // Only the ring can bring it now: the catch-up check is over. Other tests share the bus, so
    // rings of theirs may come too; they find nothing in this folder.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (handled.empty() && std::chrono::steady_clock::now() < deadline) {
        receiverQueue.drainWaiting(100ms);
    }
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].kind, DovuSuiteCommandKind::notchToggleExpanded);
}
