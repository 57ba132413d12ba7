#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"

#include "Platform/Core/Bus/GioDistributedNotificationCenter.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "ViruVor/System/LiveRecordTestSupport.hpp"
#include "fakes/FakeDistributedNotificationCenter.hpp"
#include "fakes/FakeHostMemory.hpp"
#include "fakes/FakeMountedVolumes.hpp"
#include "fakes/FakeProcessLiveness.hpp"
#include "support/Deadline.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>

namespace dovu {
namespace {

using namespace std::chrono_literals;
using testing_support::dateAt;

constexpr std::int32_t livePID = 4242;

class DovuSuiteTelemetryBusTest : public testing::Test {
protected:
    DovuSuiteTelemetryBus makeBus(const std::filesystem::path& directory) {
        return DovuSuiteTelemetryBus(directory,
                                     {notifications, hostMemory, volumes, liveness, folder / "cache", folder / "data"});
    }
    std::filesystem::path telemetry() const { return folder / "data" / "Ruvazevu" / "SuiteTelemetry"; }
    void writeFile(const std::filesystem::path& file, const std::string& text) {
        ASSERT_TRUE(platform::AtomicFile::write(file, text));
    }
    DovuMixerLiveStatus mixer(DovuDate stamp) const {
        return {stamp, livePID, 0.5, "Speakers", {{"ch", "com.example.player", "Player", true, false, 1, 0.1f}}};
    }
    DovuLiveActivityTile tile(DovuSuiteApp app, std::int64_t priority, DovuDate stamp) const {
        return {app,     stamp,        livePID, "Title",      "Başlık",
                "1",     std::nullopt, 0.5,     std::nullopt, DovuLiveActivityTile::Tone::active,
                priority};
    }

    testing_support::TemporaryDirectory folder;
    fakes::FakeDistributedNotificationCenter notifications;
    testing_support::FakeHostMemory hostMemory;
    testing_support::FakeMountedVolumes volumes;
    testing_support::FakeProcessLiveness liveness{{livePID}};
    DovuDate now = dateAt("2025-03-01T08:30:00Z");
    DovuSuiteTelemetryBus bus = makeBus(telemetry());
};

TEST_F(DovuSuiteTelemetryBusTest, readingBeforeAnyPublishFindsNothingAndCreatesNothing) {
    EXPECT_EQ(bus.readRAMStatus(now, 18), std::nullopt);
    EXPECT_EQ(bus.readMixerStatus(now, 18), std::nullopt);
    EXPECT_TRUE(bus.readLiveTiles(now, 30).empty());
    bus.clearStatus(DovuSuiteApp::dovuRAM);
    bus.clearLiveTile(DovuSuiteApp::dovuRAM);
    EXPECT_FALSE(std::filesystem::exists(telemetry()));
}

TEST_F(DovuSuiteTelemetryBusTest, everyStatusRoundTripsThroughItsOwnFile) {
    const auto ram = DovuRAMLiveStatus::fromJson(testing_support::telemetryFixture("orvoram-live.json")).value();
    auto pulse = DovuPulseLiveStatus::fromJson(testing_support::telemetryFixture("orvopulse-live.json")).value();
    auto kill = DovuKillLiveStatus::fromJson(testing_support::telemetryFixture("orvokill-live.json")).value();
    const DovuMusicLiveStatus music(now, livePID, "Song", "Artist", "Album", "", true, 10, 100, 0.5);
    DovuFocusLiveStatus focus;
    focus.timestamp = now;
    focus.senderPID = livePID;
    const DovuTaskLiveStatus task(now, livePID, 1, 2, 3, 4, 5, 360, "id", "Title", 25, DovuScreenRect(1, 2, 3, 4),
                                  std::nullopt, true);
    liveness.setAlive(ram.senderPID, true);
    liveness.setAlive(pulse.senderPID, true);
    liveness.setAlive(kill.senderPID, true);

    bus.publishRAMStatus(ram, false);
    bus.publishPulseStatus(pulse);
    bus.publishKillStatus(kill);
    bus.publishMixerStatus(mixer(now), false);
    bus.publishMusicStatus(music, false);
    bus.publishFocusStatus(focus, false);
    bus.publishTaskStatus(task, false);

    for (const auto* name : {"orvoram-live.json", "orvopulse-live.json", "orvokill-live.json", "orvomixer-live.json",
                             "orvomusic-live.json", "orvofocus-live.json", "orvotask-live.json"}) {
        EXPECT_TRUE(std::filesystem::exists(telemetry() / name)) << name;
    }
    EXPECT_EQ(bus.readRAMStatus(now, 18), ram);
    EXPECT_EQ(bus.readPulseStatus(now, 18), pulse);
    EXPECT_EQ(bus.readKillStatus(now, 18), kill);
    EXPECT_EQ(bus.readMixerStatus(now, 18), mixer(now));
    EXPECT_EQ(bus.readMusicStatus(now, 24), music);
    EXPECT_EQ(bus.readFocusStatus(now, 18), focus);
    EXPECT_EQ(bus.readTaskStatus(now, 18), task);
    EXPECT_TRUE(notifications.posted().empty());
}

TEST_F(DovuSuiteTelemetryBusTest, onlyPublishesWithNotifyPeersAnnounceEvenWhenTheWriteFails) {
    const auto pulse = DovuPulseLiveStatus::fromJson(testing_support::telemetryFixture("orvopulse-live.json")).value();
    bus.publishPulseStatus(pulse);
    bus.publishKillStatus(DovuKillLiveStatus{});
    bus.publishMixerStatus(mixer(now), false);
    EXPECT_TRUE(notifications.posted().empty());

    bus.publishMixerStatus(mixer(now), true);
    EXPECT_EQ(notifications.posted(), std::vector<std::string>{"com.ruvazevu.suite.telemetryUpdated"});

    // A file where the folder should be: nothing can be written, the broadcast still goes out.
    writeFile(folder / "blocked", "");
    const auto blocked = makeBus(folder / "blocked");
    blocked.publishMusicStatus(DovuMusicLiveStatus{}, true);
    EXPECT_EQ(notifications.posted().size(), 2u);
}

TEST_F(DovuSuiteTelemetryBusTest, readsApplyFreshnessKeepValuesAsWrittenAndLeaveTheFile) {
    bus.publishMixerStatus(mixer(now), false);
    EXPECT_TRUE(bus.readMixerStatus(now + 18s, 18).has_value());
    EXPECT_FALSE(bus.readMixerStatus(now + 19s, 18).has_value());
    liveness.setAlive(livePID, false);
    EXPECT_FALSE(bus.readMixerStatus(now, 18).has_value());
    EXPECT_TRUE(std::filesystem::exists(telemetry() / "orvomixer-live.json"));
    liveness.setAlive(livePID, true);

    auto json = mixer(now).toJson();
    json["masterVolume"] = 3;
    json["channels"][0]["volume"] = -1;
    writeFile(telemetry() / "orvomixer-live.json", json.dump());
    const auto read = bus.readMixerStatus(now, 18);
    ASSERT_TRUE(read.has_value());
    EXPECT_DOUBLE_EQ(read->masterVolume, 3);
    EXPECT_DOUBLE_EQ(read->channels[0].volume, -1);

    writeFile(telemetry() / "orvomixer-live.json", "{\"timestamp\": ");
    EXPECT_FALSE(bus.readMixerStatus(now, 18).has_value());
}

TEST_F(DovuSuiteTelemetryBusTest, clearStatusRemovesOnlyTheAppsOwnFile) {
    bus.publishMixerStatus(mixer(now), false);
    bus.clearStatus(DovuSuiteApp::dovuNotch);
    bus.clearStatus(DovuSuiteApp::dovuRAM);
    EXPECT_TRUE(bus.readMixerStatus(now, 18).has_value());
    bus.clearStatus(DovuSuiteApp::dovuMixer);
    EXPECT_FALSE(bus.readMixerStatus(now, 18).has_value());
    EXPECT_FALSE(std::filesystem::exists(telemetry() / "orvomixer-live.json"));
}

TEST_F(DovuSuiteTelemetryBusTest, tilesComeBackFreshInPriorityThenNewestOrder) {
    bus.publishLiveTile(tile(DovuSuiteApp::dovuPulse, 10, now), false);
    bus.publishLiveTile(tile(DovuSuiteApp::dovuRAM, 50, now - 5s), false);
    bus.publishLiveTile(tile(DovuSuiteApp::dovuKill, 50, now), true);
    EXPECT_TRUE(std::filesystem::exists(telemetry() / "LiveTiles" / "orvoram.json"));
    EXPECT_EQ(notifications.posted().size(), 1u);

    const auto tiles = bus.readLiveTiles(now, 30);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].app, DovuSuiteApp::dovuKill);
    EXPECT_EQ(tiles[1].app, DovuSuiteApp::dovuRAM);
    EXPECT_EQ(tiles[2].app, DovuSuiteApp::dovuPulse);

    bus.clearLiveTile(DovuSuiteApp::dovuKill);
    bus.clearLiveTile(DovuSuiteApp::dovuMusic);
    EXPECT_EQ(bus.readLiveTiles(now, 30).size(), 2u);
    EXPECT_EQ(bus.readLiveTiles(now + 31s, 30).size(), 0u);
}

TEST_F(DovuSuiteTelemetryBusTest, badTileFilesAreSkippedAndTheRestReturned) {
    const auto tiles = telemetry() / "LiveTiles";
    auto good = tile(DovuSuiteApp::dovuRAM, 1, now).toJson();
    good["progress"] = 1.7;
    writeFile(tiles / "orvoram.json", good.dump());
    writeFile(tiles / ".hidden.json", tile(DovuSuiteApp::dovuKill, 1, now).toJson().dump());
    writeFile(tiles / "notes.txt", tile(DovuSuiteApp::dovuKill, 1, now).toJson().dump());
    writeFile(tiles / "UPPER.JSON", tile(DovuSuiteApp::dovuPulse, 1, now).toJson().dump());
    auto badTone = tile(DovuSuiteApp::dovuMusic, 1, now).toJson();
    badTone["tone"] = "Active";
    writeFile(tiles / "orvomusic.json", badTone.dump());
    auto unknownApp = tile(DovuSuiteApp::dovuMixer, 1, now).toJson();
    unknownApp["app"] = "DovuDesign";
    writeFile(tiles / "orvodesign.json", unknownApp.dump());
    auto deadSender = tile(DovuSuiteApp::dovuNet, 1, now);
    deadSender.senderPID = 1234567;
    writeFile(tiles / "orvonet.json", deadSender.toJson().dump());
    writeFile(tiles / "broken.json", "not json");

    const auto read = bus.readLiveTiles(now, 30);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].app, DovuSuiteApp::dovuPulse);
    EXPECT_EQ(read[1].app, DovuSuiteApp::dovuRAM);
    EXPECT_EQ(read[1].progress, 1.7) << "as the sibling wrote it";
}

// What a sibling's record or tile path may hold besides a record: the reader never blocks on
// it, never reads a device, refuses links (publishers rename files into place) and files past
// the cap unread, and goes on to the other files.
TEST_F(DovuSuiteTelemetryBusTest, recordsAndTilesThatAreNoSmallFileAreRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& file, const std::string& record)> make;
    };
    const std::vector<Case> cases{
        {"fifo", [](const auto& file, const auto&) { ::mkfifo(file.c_str(), 0600); }},
        {"linkToDevZero", [](const auto& file, const auto&) { std::filesystem::create_symlink("/dev/zero", file); }},
        {"linkToAValidRecord",
         [](const auto& file, const auto& record) {
             ASSERT_TRUE(platform::AtomicFile::write(file.string() + ".elsewhere", record));
             std::filesystem::create_symlink(file.string() + ".elsewhere", file);
         }},
        {"valid50MBRecord",
         [](const auto& file, const auto& record) {
             std::ofstream(file) << record << std::string(50 * 1000 * 1000, ' ');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(telemetry());
        std::filesystem::create_directories(telemetry() / "LiveTiles");
        c.make(telemetry() / "orvomixer-live.json", mixer(now).toJson().dump());
        c.make(telemetry() / "LiveTiles" / "orvoram.json", tile(DovuSuiteApp::dovuRAM, 1, now).toJson().dump());
        bus.publishLiveTile(tile(DovuSuiteApp::dovuKill, 1, now), false);

        const auto [record, tiles] = testing_support::withinDeadline(2s, [&] {
            return std::pair{bus.readMixerStatus(now, 18), bus.readLiveTiles(now, 30)};
        });
        EXPECT_FALSE(record.has_value());
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0].app, DovuSuiteApp::dovuKill);
    }
}

TEST_F(DovuSuiteTelemetryBusTest, aTileThatCannotBeEncodedIsNeitherWrittenNorAnnounced) {
    auto broken = tile(DovuSuiteApp::dovuRAM, 1, now);
    broken.progress = std::numeric_limits<double>::infinity();
    bus.publishLiveTile(broken, true);
    EXPECT_FALSE(std::filesystem::exists(telemetry() / "LiveTiles" / "orvoram.json"));
    EXPECT_TRUE(notifications.posted().empty());
}

TEST_F(DovuSuiteTelemetryBusTest, observersRunOnTheMainQueueOncePerBroadcast) {
    platform::ManualMainQueue mainQueue;
    int calls = 0;
    auto subscription = bus.observeTelemetryUpdates(mainQueue, [&calls] { ++calls; });
    bus.publishMixerStatus(mixer(now), true);
    bus.publishLiveTile(tile(DovuSuiteApp::dovuRAM, 1, now), true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mainQueue.drain(), 2u);
    EXPECT_EQ(calls, 2);
    subscription.reset();
    bus.publishMixerStatus(mixer(now), true);
    EXPECT_EQ(mainQueue.drain(), 0u);
}

TEST_F(DovuSuiteTelemetryBusTest, focusDockHoverCarriesItsTargetAndReadsOnlyTheTwoNames) {
    platform::ManualMainQueue mainQueue;
    std::vector<std::optional<std::string>> seen;
    auto subscription = bus.observeFocusDockHover(
        mainQueue, [&](std::optional<std::string> target) { seen.push_back(std::move(target)); });
    bus.postFocusDockHoverTarget("mini");
    bus.postFocusDockHoverTarget(std::nullopt);
    bus.postFocusDockHoverTarget("Mini");
    bus.postFocusDockHoverTarget("studio");
    notifications.post(DovuSuiteTelemetryBus::focusDockHoverNotification); // no object at all
    EXPECT_TRUE(seen.empty());
    mainQueue.drain();
    const std::vector<std::optional<std::string>> expected{"mini", std::nullopt, std::nullopt, "studio", std::nullopt};
    EXPECT_EQ(seen, expected);
}

TEST(DovuSuiteTelemetryBusDock, dropTargetTable) {
    using Rect = platform::Rect;
    struct Case {
        const char* name;
        Rect dragged;
        std::optional<Rect> mini;
        std::optional<Rect> studio;
        std::optional<std::string_view> target;
    };
    const Rect target{100, 0, 100, 100};
    for (const auto& row : std::vector<Case>{
             {"centreInBothPrefersMini", {0, 0, 10, 10}, Rect{0, 0, 100, 100}, Rect{0, 0, 100, 100}, "mini"},
             {"overlapOfTwentyTwoPercent", {50, 0, 100, 100}, std::nullopt, Rect{100, 0, 100, 44}, "studio"},
             {"overlapJustBelow", {50, 0, 100, 100}, std::nullopt, Rect{100, 0, 100, 43}, std::nullopt},
             {"draggedOnePointWide", {150, 50, 1, 10}, target, std::nullopt, std::nullopt},
             {"negativeWidthCountsAbsolute", {10, 0, 10, 10}, Rect{100, 0, -100, 100}, std::nullopt, "mini"},
             {"noTargets", {0, 0, 10, 10}, std::nullopt, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuSuiteTelemetryBus::detectDockDropTarget(row.dragged, row.mini, row.studio), row.target);
    }
}

TEST(DovuSuiteTelemetryBusPaths, theDefaultFolderIsBelowTheSuiteFolder) {
    EXPECT_EQ(DovuSuiteTelemetryBus::defaultDirectory(), platform::AppPaths::suiteDirectory() / "SuiteTelemetry");
}

} // namespace
} // namespace dovu

namespace dovu {
namespace {

// Two processes' worth of buses on one folder, each with its own session-bus connection.
TEST(DovuSuiteTelemetryBusSessionBus, aPublishIsObservedThroughTheSessionBus) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        GTEST_SKIP() << "no session bus (scripts/test.sh runs the suite under dbus-run-session)";
    }
    auto publisherCenter = platform::GioDistributedNotificationCenter::connectToSessionBus();
    auto observerCenter = platform::GioDistributedNotificationCenter::connectToSessionBus();
    ASSERT_TRUE(publisherCenter && observerCenter);

    testing_support::TemporaryDirectory folder;
    testing_support::FakeHostMemory hostMemory;
    testing_support::FakeMountedVolumes volumes;
    const auto& liveness = DovuLiveRecordFreshness::systemLiveness();
    const DovuSuiteTelemetryBus publisher(
        folder / "telemetry", {**publisherCenter, hostMemory, volumes, liveness, folder / "cache", folder / "data"});
    const DovuSuiteTelemetryBus observer(
        folder / "telemetry", {**observerCenter, hostMemory, volumes, liveness, folder / "cache", folder / "data"});

    platform::ManualMainQueue mainQueue;
    std::vector<std::optional<DovuMixerLiveStatus>> seen;
    const auto now = std::chrono::system_clock::now();
    auto subscription = observer.observeTelemetryUpdates(
        mainQueue, [&] { seen.push_back(observer.readMixerStatus(std::chrono::system_clock::now(), 18)); });

    const DovuMixerLiveStatus status(now, static_cast<std::int32_t>(::getpid()), 0.5, "Speakers", {});
    publisher.publishMixerStatus(status, true);
    publisher.publishMixerStatus(status, true);

    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        mainQueue.drainWaiting(100ms);
    }
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_TRUE(seen[0].has_value());
    EXPECT_EQ(seen[0]->outputDeviceName, "Speakers");
    EXPECT_EQ(seen[0]->timestamp, std::chrono::floor<std::chrono::seconds>(now));

    // A notification's object travels over the bus too.
    std::vector<std::optional<std::string>> hovers;
    auto hoverSubscription =
        observer.observeFocusDockHover(mainQueue, [&](std::optional<std::string> target) { hovers.push_back(target); });
    publisher.postFocusDockHoverTarget("studio");
    publisher.postFocusDockHoverTarget(std::nullopt);
    const auto hoverDeadline = std::chrono::steady_clock::now() + 5s;
    while (hovers.size() < 2 && std::chrono::steady_clock::now() < hoverDeadline) {
        mainQueue.drainWaiting(100ms);
    }
    EXPECT_EQ(hovers, (std::vector<std::optional<std::string>>{"studio", std::nullopt}));
}

} // namespace
} // namespace dovu
