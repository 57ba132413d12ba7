#include "DovuNotchCore/Services/NotchAudioAppsService.hpp"

#include "Platform/Core/Audio/PulseAudioProcesses.hpp"
#include "Platform/Core/Processes/ProcProcessTable.hpp"
#include "Platform/Core/Workspace/LinuxWorkspace.hpp"
#include "fakes/FakeAudioProcesses.hpp"
#include "fakes/FakeProcessTable.hpp"
#include "fakes/FakeWorkspace.hpp"
#include "support/BundleProgramWithHelper.hpp"
#include "support/PrivatePulseServer.hpp"
#include "support/TemporaryDirectory.hpp"

#include "SuiteBusesForTests.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace notch {

void PrintTo(const NotchActiveAudioApp& app, std::ostream* out) {
    *out << "{" << app.id << ", " << app.bundleID << ", " << app.appName << ", playing " << app.isPlayingAudio
         << ", muted " << app.isMuted << ", volume " << app.volume << ", mixer " << app.isManagedByMixer << ", icon "
         << app.iconName << "}";
}

} // namespace notch

namespace {

using namespace std::chrono_literals;
using notch::NotchActiveAudioApp;
using notch::NotchAudioAppsService;
using platform::AudioStream;
using platform::RunningApplication;

AudioStream stream(std::uint32_t index, int pid, std::string name, std::string applicationId = {}) {
    AudioStream s;
    s.index = index;
    s.processId = pid;
    s.applicationName = std::move(name);
    s.applicationId = std::move(applicationId);
    s.isPlaying = true;
    return s;
}

class AudioAppsScan : public ::testing::Test {
protected:
    AudioAppsScan() {
        m_processes.add(100, 1, "systemd");
        // A browser whose sound comes from two of its helper processes.
        m_processes.add(200, 100, "browser", "/usr/lib/browser/browser");
        m_processes.add(201, 200, "Audio", "/usr/lib/browser/browser");
        m_processes.add(202, 200, "Audio", "/usr/lib/browser/browser");
        // A sibling app bundle with a helper child.
        m_processes.add(300, 100, "DovuPlay", "/Applications/DovuPlay.app/Contents/MacOS/DovuPlay");
        m_processes.add(301, 300, "player-helper", "/usr/bin/player-helper");
        m_processes.add(400, 100, "mpv", "/usr/bin/mpv");
        m_workspace.setRunning({
            RunningApplication{.processIdentifier = 300,
                               .bundleIdentifier = "com.ruvazevu.orvoplay",
                               .localizedName = "DovuPlay",
                               .bundlePath = "/Applications/DovuPlay.app"},
            RunningApplication{.processIdentifier = 500, .bundlePath = "/Applications/Nameless.app"},
        });
    }

    testing_support::SuiteBusesForTests m_buses;
    fakes::FakeWorkspace& m_workspace = m_buses.workspace;
    fakes::FakeAudioProcesses m_audio;
    fakes::FakeProcessTable m_processes{999};
    NotchAudioAppsService m_service{m_buses.telemetry, m_buses.commands, m_workspace, m_audio, m_processes};
};

TEST_F(AudioAppsScan, namesTheApplicationThatOwnsEachStream) {
    auto paused = stream(7, 400, "mpv");
    paused.isPlaying = false;
    auto chime = stream(8, 400, "mpv");
    chime.mediaRole = "event";
    m_audio.setStreams({
        stream(1, 201, "Browser"),
        stream(2, 202, "Browser"),
        stream(3, 301, "player-helper"),
        stream(4, 999, "DovuNotch"),
        stream(5, 0, "anonymous"),
        stream(6, 500, ""),
        paused,
        chime,
        stream(9, 400, "mpv", "io.mpv.Mpv"),
    });

    const auto apps = m_service.detectPlayingAppsViaSystem();

    const std::vector<NotchActiveAudioApp> expected = {
        {"pid-200", "", "Browser", true, false, 1.0, false},
        {"com.ruvazevu.orvoplay", "com.ruvazevu.orvoplay", "DovuPlay", true, false, 1.0, false},
        {"io.mpv.Mpv", "io.mpv.Mpv", "mpv", true, false, 1.0, false},
        {"pid-500", "", "PID 500", true, false, 1.0, false},
    };
    EXPECT_EQ(apps, expected);
}

TEST_F(AudioAppsScan, aHelperIdentifierOfARunningBundleCountsAsThatBundle) {
    m_processes.add(600, 1, "orphan", "/usr/bin/orphan");
    m_audio.setStreams({stream(1, 600, "Helper", "com.ruvazevu.ORVOPLAY.render")});
    const auto apps = m_service.detectPlayingAppsViaSystem();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].id, "com.ruvazevu.orvoplay");
    EXPECT_EQ(apps[0].appName, "DovuPlay");
}

TEST_F(AudioAppsScan, aClientWithoutAnyNameIsNotListed) {
    m_processes.add(700, 1, "", "");
    m_audio.setStreams({stream(1, 700, ""), stream(2, 701, "")});
    EXPECT_TRUE(m_service.detectPlayingAppsViaSystem().empty());
}

TEST_F(AudioAppsScan, mutesEveryStreamOfAnApplicationAndShowsItMuted) {
    auto loud = stream(2, 202, "Browser");
    loud.volume = 0.4;
    m_audio.setStreams({stream(1, 201, "Browser"), loud, stream(9, 400, "mpv")});
    auto apps = m_service.detectPlayingAppsViaSystem();
    ASSERT_EQ(apps.size(), 2u);

    EXPECT_TRUE(m_service.setSystemMuted(apps[0], true));
    for (const auto& s : m_audio.currentStreams()) {
        EXPECT_EQ(s.isMuted, s.index != 9) << s.index;
    }
    apps = m_service.detectPlayingAppsViaSystem();
    EXPECT_TRUE(apps[0].isMuted);
    EXPECT_FALSE(apps[1].isMuted);

    EXPECT_FALSE(m_service.setSystemMuted(NotchActiveAudioApp{.id = "pid-4242"}, true));
}

// The scan of running programs costs most of a listing, and a desktop at rest has paused,
// system and own streams at most.
TEST_F(AudioAppsScan, whileNothingPlaysTheRunningProgramsAreNotScanned) {
    auto paused = stream(1, 400, "mpv");
    paused.isPlaying = false;
    auto chime = stream(2, 400, "mpv");
    chime.mediaRole = "event";
    m_audio.setStreams({paused, chime, stream(3, 999, "DovuNotch")});
    EXPECT_TRUE(m_service.detectPlayingAppsViaSystem().empty());
    EXPECT_EQ(m_workspace.runningListings(), 0);

    m_audio.setStreams({paused, stream(4, 400, "mpv")});
    EXPECT_EQ(m_service.detectPlayingAppsViaSystem().size(), 1u);
}

// While a track plays the listing is refreshed every few seconds: the streams' own processes
// and their parents are looked up instead of every running program, which only a stream that
// no application owns and that names itself with a dotted identifier (maybe a running
// bundle's helper) needs, once per scan.
TEST_F(AudioAppsScan, theRunningProgramsAreListedOnlyForADottedIdentifierNoApplicationOwns) {
    struct Row {
        const char* name;
        std::vector<AudioStream> streams;
        int listings;
    };
    const Row rows[] = {
        {"bundleHelperChild", {stream(1, 301, "player-helper", "com.ruvazevu.orvoplay.render")}, 0},
        {"plainPrograms", {stream(1, 201, "Browser"), stream(2, 400, "mpv", "mpv"), stream(3, 500, "")}, 0},
        {"dottedIdentifiers",
         {stream(1, 400, "mpv", "io.mpv.Mpv"), stream(2, 201, "Browser", "org.browser.Audio"),
          stream(3, 400, "mpv", ".hidden")},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_audio.setStreams(row.streams);
        const int before = m_workspace.runningListings();
        EXPECT_FALSE(m_service.detectPlayingAppsViaSystem().empty());
        EXPECT_EQ(m_workspace.runningListings() - before, row.listings);
    }
}

// A stream keeps the process it was opened by: while it plays, each refresh looks up the
// processes of the streams that are new since the last one, and only theirs.
TEST_F(AudioAppsScan, eachStreamsProcessesAreLookedUpOnceWhileItPlays) {
    struct Row {
        const char* name;
        std::vector<AudioStream> streams;
        bool looksUp;
    };
    const Row rows[] = {
        {"first scan", {stream(1, 201, "Browser"), stream(3, 301, "player-helper")}, true},
        {"same streams", {stream(1, 201, "Browser"), stream(3, 301, "player-helper")}, false},
        {"one gone", {stream(3, 301, "player-helper")}, false},
        {"a new stream of a known process", {stream(3, 301, "player-helper"), stream(4, 201, "Browser")}, true},
        {"an index again with another process", {stream(3, 400, "mpv"), stream(4, 201, "Browser")}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_audio.setStreams(row.streams);
        const int before = m_processes.lookups();
        const auto apps = m_service.detectPlayingAppsViaSystem();
        EXPECT_EQ(apps.size(), row.streams.size());
        EXPECT_EQ(m_processes.lookups() > before, row.looksUp);
    }
    EXPECT_EQ(m_service.detectPlayingAppsViaSystem()[1].appName, "mpv");
    // Muting still reaches the streams of the last scan.
    EXPECT_TRUE(m_service.setSystemMuted(m_service.detectPlayingAppsViaSystem()[1], true));
}

// The app behind each stream, found by looking up the stream's process and its parents in the
// system's own process list: a bundle program whose helper child plays, as a browser does.
TEST(AudioAppsOfRealProcesses, aHelperChildsStreamNamesTheBundleProgramAsTheFullListingDoes) {
    testing_support::TemporaryDirectory folder;
    const testing_support::BundleProgramWithHelper app(folder / "Applications", "com.ruvazevu.orvoshell", "DovuShell");
    ASSERT_TRUE(app.started());

    testing_support::SuiteBusesForTests buses;
    fakes::FakeAudioProcesses audio;
    platform::ProcProcessTable processes;
    platform::LinuxWorkspace workspace(folder / "home", {folder / "Applications"}, "/proc");
    NotchAudioAppsService service(buses.telemetry, buses.commands, workspace, audio, processes);
    audio.setStreams({stream(1, app.helperPid(), "sleep"), stream(2, app.pid(), "DovuShell")});

    const auto running = workspace.runningApplications();
    const auto listed = std::find_if(running.begin(), running.end(), [&](const RunningApplication& application) {
        return application.processIdentifier == app.pid();
    });
    ASSERT_NE(listed, running.end());
    const std::vector<NotchActiveAudioApp> expected = {
        {*listed->bundleIdentifier, *listed->bundleIdentifier, *listed->localizedName, true, false, 1.0, false}};
    EXPECT_EQ(service.detectPlayingAppsViaSystem(), expected);
    EXPECT_EQ(expected[0].id, "com.ruvazevu.orvoshell");
    EXPECT_EQ(expected[0].appName, "DovuShell");
}

TEST_F(AudioAppsScan, noSoundServerMeansNoApps) {
    m_audio.setUnavailable(true);
    EXPECT_TRUE(m_service.detectPlayingAppsViaSystem().empty());
}

TEST_F(AudioAppsScan, theMixersPresenceIsCachedUntilInvalidated) {
    EXPECT_FALSE(m_service.isDovuMixerInstalled());
    m_buses.install(dovu::DovuSuiteApp::dovuMixer);
    EXPECT_FALSE(m_service.isDovuMixerInstalled());
    m_service.invalidateCache();
    EXPECT_TRUE(m_service.isDovuMixerInstalled());
}

class AudioAppsFetch : public ::testing::Test {
protected:
    void publishMixer(dovu::DovuDate stamp) {
        m_buses.telemetry.publishMixerStatus(
            dovu::DovuMixerLiveStatus(stamp, m_buses.siblingPID, 1, "Speakers",
                                      {dovu::DovuMixerAudioAppItem("zoom", "us.zoom", "Zoom", false, true, 0.5, 0),
                                       dovu::DovuMixerAudioAppItem("arc", "company.arc", "Arc", true, false, 1, 0)}),
            false);
    }

    testing_support::SuiteBusesForTests m_buses;
    fakes::FakeAudioProcesses m_audio;
    fakes::FakeProcessTable m_processes{999};
    NotchAudioAppsService m_service{m_buses.telemetry, m_buses.commands, m_buses.workspace, m_audio, m_processes};
};

TEST_F(AudioAppsFetch, withoutTheMixerAppTheSoundServerListsAndMutesTheStreams) {
    m_processes.add(400, 1, "mpv", "/usr/bin/mpv");
    auto played = stream(1, 400, "mpv");
    played.iconName = "mpv";
    m_audio.setStreams({played});
    publishMixer(m_buses.now);
    m_buses.run(dovu::DovuSuiteApp::dovuMixer);

    const auto apps = m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    ASSERT_EQ(apps.size(), 1u) << "a record of a mixer that is not installed is not read";
    EXPECT_EQ(apps[0], (NotchActiveAudioApp{"pid-400", "", "mpv", true, false, 1.0, false, "mpv"}));
    EXPECT_TRUE(m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, false).empty());

    m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    auto shown = apps[0];
    shown.isManagedByMixer = true; // the view model's optimistic copy
    ASSERT_TRUE(m_service.toggleMute(shown));
    EXPECT_TRUE(m_audio.currentStreams()[0].isMuted);
    EXPECT_TRUE(m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true).at(0).isMuted);
    EXPECT_TRUE(m_service.unmuteAll());
    EXPECT_FALSE(m_audio.currentStreams()[0].isMuted);

    const NotchActiveAudioApp mixers{"arc", "company.arc", "Arc", true, false, 1, true};
    EXPECT_FALSE(m_service.toggleMute(mixers)) << "a mixer entry needs the mixer app";
    EXPECT_FALSE(m_buses.pendingCommand(dovu::DovuSuiteApp::dovuMixer));
}

TEST_F(AudioAppsFetch, aFreshMixerRecordIsTheList) {
    m_buses.install(dovu::DovuSuiteApp::dovuMixer);
    publishMixer(m_buses.now - 18s);
    const auto apps = m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].id, "arc");
    EXPECT_EQ(apps[1].id, "zoom");
    EXPECT_TRUE(apps[0].isManagedByMixer && apps[1].isManagedByMixer);
    EXPECT_EQ(m_audio.listingCount(), 0);
    EXPECT_TRUE(m_service.fetchActiveAudioApps(m_buses.now, false, true).empty())
        << "assumed absent, the mixer's record is not read and the sound server plays nothing";
    EXPECT_EQ(m_audio.listingCount(), 1);
}

TEST_F(AudioAppsFetch, aStaleMixerRecordFallsBackToTheSoundServer) {
    m_buses.install(dovu::DovuSuiteApp::dovuMixer);
    publishMixer(m_buses.now - 19s);
    m_processes.add(400, 1, "mpv", "/usr/bin/mpv");
    m_audio.setStreams({stream(1, 400, "mpv")});

    EXPECT_TRUE(m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, false).empty());
    const auto apps = m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0], (NotchActiveAudioApp{"pid-400", "", "mpv", true, false, 1.0, false}));
}

TEST_F(AudioAppsFetch, mixerEntriesAreMutedThroughTheRunningMixer) {
    m_buses.install(dovu::DovuSuiteApp::dovuMixer);
    publishMixer(m_buses.now);
    const auto apps = m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    ASSERT_FALSE(apps.empty());

    EXPECT_FALSE(m_service.toggleMute(apps[0])) << "headless commands never start the mixer";
    m_buses.run(dovu::DovuSuiteApp::dovuMixer);
    ASSERT_TRUE(m_service.toggleMute(apps[0]));
    const auto command = m_buses.pendingCommand(dovu::DovuSuiteApp::dovuMixer);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, dovu::DovuSuiteCommandKind(dovu::DovuSuiteCommandKind::mixerToggleAppMute));
    EXPECT_EQ(command->sourceApp, dovu::DovuSuiteApp(dovu::DovuSuiteApp::dovuNotch));
    EXPECT_EQ(command->targetName, "Arc");
    EXPECT_EQ(command->payload, "arc");
    EXPECT_TRUE(m_service.muteAllActive());
    EXPECT_TRUE(m_service.unmuteAll());
}

TEST_F(AudioAppsFetch, scannedEntriesAreMutedOnTheSoundServer) {
    m_buses.install(dovu::DovuSuiteApp::dovuMixer);
    m_processes.add(400, 1, "mpv", "/usr/bin/mpv");
    m_processes.add(500, 1, "game", "/usr/bin/game");
    m_audio.setStreams({stream(1, 400, "mpv"), stream(2, 500, "Game")});
    auto apps = m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    ASSERT_EQ(apps.size(), 2u);

    ASSERT_TRUE(m_service.toggleMute(apps[1]));
    EXPECT_TRUE(m_audio.currentStreams()[0].isMuted);
    EXPECT_FALSE(m_audio.currentStreams()[1].isMuted);

    apps = m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    EXPECT_TRUE(m_service.muteAllActive());
    EXPECT_TRUE(m_audio.currentStreams()[1].isMuted);
    apps = m_service.fetchActiveAudioApps(m_buses.now, std::nullopt, true);
    EXPECT_TRUE(m_service.unmuteAll());
    for (const auto& s : m_audio.currentStreams()) {
        EXPECT_FALSE(s.isMuted);
    }
    EXPECT_FALSE(m_buses.pendingCommand(dovu::DovuSuiteApp::dovuMixer)) << "the mixer was never asked";
}

TEST(AudioAppsFromMixer, keepsPlayingAndMutedChannelsPlayingFirst) {
    dovu::DovuMixerLiveStatus status;
    status.channels = {
        dovu::DovuMixerAudioAppItem("zoom", "us.zoom", "Zoom", false, true, 0.5, 0),
        dovu::DovuMixerAudioAppItem("quiet", "com.quiet", "Quiet", false, false, 1, 0),
        dovu::DovuMixerAudioAppItem("music", "com.music", "music", true, false, 1.8, 0),
        dovu::DovuMixerAudioAppItem("chrome", "com.google.Chrome", "Chrome", true, true, 0.7, 0),
        dovu::DovuMixerAudioAppItem("arc", "company.arc", "Arc", true, false, 0.2, 0),
    };
    const auto apps = NotchAudioAppsService::extractActiveApps(status);
    const std::vector<NotchActiveAudioApp> expected = {
        {"chrome", "com.google.Chrome", "Chrome", true, true, 0.7, true},
        {"arc", "company.arc", "Arc", true, false, 0.2, true},
        {"music", "com.music", "music", true, false, 1.0, true},
        {"zoom", "us.zoom", "Zoom", false, true, 0.5, true},
    };
    EXPECT_EQ(apps, expected);
}

TEST(AudioAppShortName, dropsTheVendorWordUnlessNothingIsLeft) {
    const std::pair<const char*, const char*> cases[] = {
        {"Google Chrome", "Chrome"}, {"Google ", "Google "}, {"  Firefox ", "Firefox"}, {"Google Google Meet", "Meet"}};
    for (const auto& [name, shortName] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NotchActiveAudioApp{.appName = name}.shortDisplayName(), shortName);
    }
}

TEST(AudioAppsOnASoundServer, findsAndMutesAPlayingProgram) {
    testing_support::PrivatePulseServer server;
    if (!server.started()) {
        GTEST_SKIP() << server.failureReason();
    }
    auto player = server.playSilence("DovuTestPlayer");
    testing_support::SuiteBusesForTests buses;
    platform::PulseAudioProcesses audio(server.server());
    platform::ProcProcessTable processes;
    NotchAudioAppsService service(buses.telemetry, buses.commands, buses.workspace, audio, processes);

    std::vector<NotchActiveAudioApp> apps;
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         apps.empty() && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
        apps = service.detectPlayingAppsViaSystem();
    }
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].appName, "DovuTestPlayer");
    EXPECT_EQ(apps[0].id, "pid-" + std::to_string(player->pid()));
    EXPECT_FALSE(apps[0].isMuted);

    ASSERT_TRUE(service.setSystemMuted(apps[0], true));
    EXPECT_TRUE(service.detectPlayingAppsViaSystem().at(0).isMuted);
}

} // namespace
