#include "NotchViewModelFixture.hpp"
#include "Platform/Core/Files/AppPaths.hpp"

namespace notch::testing {
namespace {

using Event = NotchStateMachine::Event;
using dovu::DovuSuiteApp;

class NotchViewModelActionsTest : public NotchViewModelTest {
protected:
    void expectToast(const std::string& text, bool isError) {
        ASSERT_TRUE(model->toastMessage());
        EXPECT_EQ(*model->toastMessage(), text);
        EXPECT_EQ(model->toastIsError(), isError);
    }
};

TEST_F(NotchViewModelActionsTest, EveryActionReportsThroughTheToast) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void(NotchViewModel&)> act;
        std::optional<std::string> toast; // none: no toast at all
        bool isError;
        dovu::DovuLanguage language = dovu::DovuLanguage::en;
    };
    const auto player = audioApp("player", true, false);
    const auto mutedPlayer = audioApp("player", true, true);
    NotchSuiteQuickAction offload{dovu::DovuSuiteCommandKind::ramSmartOffload, "Smart Offload",
                                  "Ak\u0131ll\u0131 Rahatlat", "bolt", false};
    const auto live = card(DovuSuiteApp::dovuRAM, NotchSuiteCard::Tone::active, false, offload);
    const auto standby = card(DovuSuiteApp::dovuRAM, NotchSuiteCard::Tone::neutral, true);
    auto ram = DiscoveredDovuApp::make("DovuRAM", std::nullopt, "/Applications/DovuRAM.app", std::nullopt,
                                       DovuSuiteApp::dovuRAM, false, {});

    const Case cases[] = {
        {"muteWithoutMixer", [&] { audio.mixerInstalled = false, audio.commandsSucceed = false; },
         [&](NotchViewModel& vm) { vm.toggleMuteAudioApp(audioApp("player", true, false, true)); },
         "DovuMixer is not installed", true},
        {"muteOfAScannedAppWithoutMixerThatMissed",
         [&] { audio.mixerInstalled = false, audio.commandsSucceed = false; },
         [&](NotchViewModel& vm) { vm.toggleMuteAudioApp(player); }, "Could not mute player", true},
        {"muteThatMissedItsTarget", [&] { audio.commandsSucceed = false; },
         [&](NotchViewModel& vm) { vm.toggleMuteAudioApp(player); }, "Could not mute player", true},
        {"mute", [] {}, [&](NotchViewModel& vm) { vm.toggleMuteAudioApp(player); }, "Muted player", false},
        {"unmute", [] {}, [&](NotchViewModel& vm) { vm.toggleMuteAudioApp(mutedPlayer); }, "Unmuted player", false},
        {"unmuteTurkish", [] {}, [&](NotchViewModel& vm) { vm.toggleMuteAudioApp(mutedPlayer); },
         "player sesi a\u00E7\u0131ld\u0131", false, dovu::DovuLanguage::tr},
        {"muteAll",
         [&] {
             audio.apps = {player, audioApp("radio", true, false), audioApp("idle", false, false)};
         },
         [&](NotchViewModel& vm) { vm.muteAllActiveAudioApps(); }, "Muted 2 active app(s)", false},
        {"muteAllRefused", [&] { audio.apps = {player}, audio.commandsSucceed = false; },
         [&](NotchViewModel& vm) { vm.muteAllActiveAudioApps(); }, std::nullopt, false},
        {"unmuteAll",
         [&] {
             audio.apps = {player, mutedPlayer, audioApp("idle", false, false)};
         },
         [&](NotchViewModel& vm) { vm.unmuteAllAudioApps(); }, "Restored audio for 1 app(s)", false},
        {"addToShelf", [] {},
         [&](NotchViewModel& vm) {
             vm.addShelfURLs({makeFile("a"), makeFile("b")});
         },
         "Added 2 item(s) to Shelf", false},
        {"addToShelfTurkish", [] {}, [&](NotchViewModel& vm) { vm.addShelfURLs({makeFile("a")}); },
         "Rafa 1 \u00F6\u011Fe eklendi", false, dovu::DovuLanguage::tr},
        {"onlyWebLinks", [] {}, [&](NotchViewModel& vm) { vm.addShelfURLs({"https://example.org/a"}); }, std::nullopt,
         false},
        {"clearShelf", [] {}, [&](NotchViewModel& vm) { vm.clearShelf(); }, "Shelf cleared", false},
        {"copyAll", [&] { ASSERT_TRUE(shelfStore->add({makeFile("a")}, scheduler.now())); },
         [&](NotchViewModel& vm) { vm.copyAllShelfItems(); }, "Copied 1 file(s) to clipboard", false},
        {"copyAllOfNothing", [] {}, [&](NotchViewModel& vm) { vm.copyAllShelfItems(); }, std::nullopt, false},
        {"launchFromSearchFails", [&] { catalog.launchSucceeds = false; },
         [&](NotchViewModel& vm) { vm.launchDiscoveredApp(ram); }, "Could not open DovuRAM", true},
        {"launchSuiteAppFails", [&] { suite.launchSucceeds = false; },
         [&](NotchViewModel& vm) { vm.launchSuiteApp(DovuSuiteApp::dovuRAM); }, "Could not open DovuRAM", true},
        {"launchSuiteApp", [] {}, [&](NotchViewModel& vm) { vm.launchSuiteApp(DovuSuiteApp::dovuRAM); }, std::nullopt,
         false},
        {"standbyCardStarts", [] {}, [&](NotchViewModel& vm) { vm.triggerSuiteCardAction(standby); },
         "Starting DovuRAM\u2026", false},
        {"standbyCardLaunchFailsKeepsItsError", [&] { suite.launchSucceeds = false; },
         [&](NotchViewModel& vm) { vm.triggerSuiteCardAction(standby); }, "Could not open DovuRAM", true},
        {"quickActionSent", [] {}, [&](NotchViewModel& vm) { vm.triggerSuiteCardAction(live); },
         "Sent Smart Offload to DovuRAM", false},
        {"quickActionSentTurkish", [] {}, [&](NotchViewModel& vm) { vm.triggerSuiteCardAction(live); },
         "DovuRAM i\u00E7in Ak\u0131ll\u0131 Rahatlat g\u00F6nderildi", false, dovu::DovuLanguage::tr},
        {"cardWithoutActionOpensItsApp", [] {},
         [&](NotchViewModel& vm) {
             vm.triggerSuiteCardAction(card(DovuSuiteApp::dovuRAM, NotchSuiteCard::Tone::active));
         },
         "Sent DovuRAM to DovuRAM", false},
        {"quickActionRefused", [&] { suite.quickActionAccepted = false; },
         [&](NotchViewModel& vm) { vm.triggerSuiteCardAction(live); }, "DovuRAM is not installed", true},
        {"mirrorDisabled", [&] { saveSettings([](NotchSettings& settings) { settings.mirrorEnabled = false; }); },
         [&](NotchViewModel& vm) { vm.toggleMirrorPreview(); }, "Mirror is disabled in Preferences", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        audio = fakes::FakeNotchAudio{};
        suite.launchSucceeds = true;
        suite.quickActionAccepted = true;
        catalog.launchSucceeds = true;
        std::filesystem::remove(folder / "settings.json");
        std::filesystem::remove(folder / "shelf.json");
        shelfStore->reload();
        language = c.language;
        c.arrange();
        auto& vm = makeModel();
        c.act(vm);
        if (c.toast) {
            expectToast(*c.toast, c.isError);
        } else {
            EXPECT_FALSE(vm.toastMessage());
        }
    }
}

TEST_F(NotchViewModelActionsTest, ANewerToastKeepsItsFullTime) {
    auto& vm = makeModel();
    vm.clearShelf();
    scheduler.advance(1s);
    vm.launchSuiteApp(DovuSuiteApp::dovuRAM);
    suite.launchSucceeds = false;
    vm.launchSuiteApp(DovuSuiteApp::dovuRAM);
    scheduler.advance(2399ms);
    expectToast("Could not open DovuRAM", true); // the first toast's timer did not clear it
    scheduler.advance(1ms);
    EXPECT_FALSE(vm.toastMessage());
    EXPECT_TRUE(vm.toastIsError()); // the flag keeps its value until the next toast
}

TEST_F(NotchViewModelActionsTest, PlayPauseFlipsASiblingTrackAndUndoesItOnFailure) {
    media.musicTrack = track("Tune", "DovuMusic", true);
    auto& vm = makeModel();
    vm.refreshSuiteTelemetry();
    ASSERT_TRUE(vm.mediaTrack()->isPlaying);

    vm.performMediaAction(NotchMediaAction::playPause);
    EXPECT_FALSE(vm.mediaTrack()->isPlaying); // at once
    ASSERT_EQ(media.pendingPerforms.size(), 1u);
    EXPECT_EQ(media.pendingPerforms.front().preferredSourceApp, "DovuMusic");
    media.answerPerform(false);
    EXPECT_TRUE(vm.mediaTrack()->isPlaying); // undone
    expectToast("Open DovuMusic, Spotify or another music player first", true);

    vm.performMediaAction(NotchMediaAction::playPause);
    media.answerPerform(true);
    EXPECT_FALSE(vm.mediaTrack()->isPlaying);
    const auto musicReads = media.musicReads;
    scheduler.advance(179ms);
    EXPECT_TRUE(media.pendingFetches.empty());
    scheduler.advance(1ms);
    ASSERT_EQ(media.pendingFetches.size(), 1u); // the players are read again
    media.musicTrack = track("Tune", "DovuMusic", false);
    media.answerAllFetches(media.musicTrack);
    EXPECT_GT(media.musicReads, musicReads); // then the sibling's record
}

TEST_F(NotchViewModelActionsTest, PlayPauseFailureKeepsANewerTrackAndLeavesOtherPlayersAlone) {
    auto& vm = makeModel();
    vm.refreshMedia();
    media.answerAllFetches(track("Other", "Spotify", true));
    vm.performMediaAction(NotchMediaAction::playPause);
    EXPECT_TRUE(vm.mediaTrack()->isPlaying); // no flip for other players
    media.answerPerform(false);
    EXPECT_TRUE(vm.mediaTrack()->isPlaying);

    media.musicTrack = track("Tune", "DovuMusic", true);
    vm.refreshSuiteTelemetry();
    vm.performMediaAction(NotchMediaAction::playPause);
    media.musicTrack = track("Next", "DovuMusic", true);
    vm.refreshSuiteTelemetry(); // a newer record arrives before the answer
    media.answerPerform(false);
    EXPECT_EQ(vm.mediaTrack()->title, "Next");
}

TEST_F(NotchViewModelActionsTest, MusicVolumeIsClampedShownAndSent) {
    media.musicTrack = track("Tune", "DovuMusic", true);
    auto& vm = makeModel();
    vm.refreshSuiteTelemetry();
    vm.setDovuMusicVolume(1.4);
    EXPECT_EQ(vm.mediaTrack()->volume, 1.0);
    vm.setDovuMusicVolume(std::nan(""));
    EXPECT_EQ(vm.mediaTrack()->volume, 0.0);
    EXPECT_EQ(media.volumes, (std::vector<double>{1.0, 0.0}));
    EXPECT_FALSE(vm.toastMessage());
}

TEST_F(NotchViewModelActionsTest, MusicCardCommandsRefreshOnlyWhenTaken) {
    auto& vm = makeModel();
    media.musicCommandAccepted = false;
    vm.sendDovuMusicCommand(dovu::DovuSuiteCommandKind::musicNextTrack);
    scheduler.advance(1s);
    EXPECT_TRUE(media.pendingFetches.empty());

    media.musicCommandAccepted = true;
    vm.sendDovuMusicCommand(dovu::DovuSuiteCommandKind::musicPreviousTrack);
    scheduler.advance(180ms);
    EXPECT_EQ(media.pendingFetches.size(), 1u);
    EXPECT_EQ(media.musicCommands.size(), 2u);
    EXPECT_FALSE(vm.toastMessage());
}

TEST_F(NotchViewModelActionsTest, OptimisticMuteSurvivesFallbackListsForThreeSeconds) {
    audio.apps = {audioApp("player", true, false)};
    auto& vm = makeModel();
    vm.toggleMuteAudioApp(vm.activeAudioApps().front());
    EXPECT_TRUE(vm.activeAudioApps().front().isMuted);
    EXPECT_TRUE(vm.activeAudioApps().front().isManagedByMixer);

    scheduler.advance(2s);
    vm.refreshActiveAudioApps(); // the system scan still says unmuted
    EXPECT_TRUE(vm.activeAudioApps().front().isMuted);
    scheduler.advance(1s);
    vm.refreshActiveAudioApps();
    EXPECT_FALSE(vm.activeAudioApps().front().isMuted);

    vm.toggleMuteAudioApp(vm.activeAudioApps().front());
    audio.apps = {audioApp("player", true, false, true)};
    vm.refreshActiveAudioApps(); // the mixer's own list ends the window at once
    EXPECT_FALSE(vm.activeAudioApps().front().isMuted);
}

TEST_F(NotchViewModelActionsTest, BulkMuteChangesTheShownList) {
    audio.apps = {audioApp("a", true, true), audioApp("b", true, false), audioApp("c", false, false)};
    auto& vm = makeModel();
    vm.unmuteAllAudioApps();
    for (const auto& app : vm.activeAudioApps()) {
        SCOPED_TRACE(app.id);
        EXPECT_FALSE(app.isMuted);
        EXPECT_TRUE(app.isManagedByMixer);
    }
    vm.muteAllActiveAudioApps();
    EXPECT_TRUE(vm.activeAudioApps()[0].isMuted);
    EXPECT_TRUE(vm.activeAudioApps()[1].isMuted);
    EXPECT_FALSE(vm.activeAudioApps()[2].isMuted); // not playing
    EXPECT_EQ(audio.muteAllCalls, 1);

    const auto toast = vm.toastMessage();
    vm.muteAllActiveAudioApps(); // nobody left to mute
    EXPECT_EQ(audio.muteAllCalls, 1);
    EXPECT_EQ(vm.toastMessage(), toast);
}

TEST_F(NotchViewModelActionsTest, WithoutTheMixerTheSoundServersAppsStayListed) {
    audio.apps = {audioApp("a", true, false)};
    auto& vm = makeModel();
    audio.mixerInstalled = false;
    vm.handleCompanionAppStateChanged();
    EXPECT_FALSE(vm.isDovuMixerInstalled());
    EXPECT_EQ(vm.activeAudioApps(), audio.apps);
    const auto fetches = audio.fetches;
    audio.apps.clear();
    vm.refreshActiveAudioApps();
    EXPECT_EQ(audio.fetches, fetches + 1);
    EXPECT_TRUE(vm.activeAudioApps().empty()) << "the stream ended";
}

// Most programs that start or quit are no sibling app: the views then have nothing to redraw.
TEST_F(NotchViewModelActionsTest, AProgramStartingOrQuittingTellsTheViewsOnlyOfAChange) {
    auto& vm = makeModel();
    mainQueue.drain();
    int changes = 0;
    auto subscription = vm.changed().subscribe([&] { ++changes; });
    vm.handleCompanionAppStateChanged();
    mainQueue.drain();
    EXPECT_EQ(changes, 0);

    audio.mixerInstalled = !audio.mixerInstalled;
    vm.handleCompanionAppStateChanged();
    mainQueue.drain();
    EXPECT_GE(changes, 1);
    EXPECT_EQ(vm.isDovuMixerInstalled(), audio.mixerInstalled);
}

TEST_F(NotchViewModelActionsTest, SelectingTabsSavesAndRefreshesTheNewTab) {
    auto& vm = makeModel();
    const auto reads = suite.cardReads.size();
    vm.selectTab(NotchTab::suite); // already active: nothing
    EXPECT_EQ(suite.cardReads.size(), reads);
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.json"));

    event("Sync", scheduler.now() + 5min, 30min);
    scheduler.advance(1min);
    vm.selectTab(NotchTab::mirrorCalendar);
    mainQueue.drain();
    EXPECT_EQ(savedSettings().activeTab, NotchTab::mirrorCalendar);
    EXPECT_EQ(vm.settings().activeTab, NotchTab::mirrorCalendar);
    EXPECT_EQ(vm.now(), scheduler.now());
    EXPECT_EQ(vm.calendarEvents().size(), 1u);

    vm.applyStateEvent(Event::expand(false));
    vm.toggleMirrorPreview();
    ASSERT_TRUE(vm.isMirrorPreviewActive());
    const auto gone = makeFile("gone.txt");
    vm.addShelfURLs({gone});
    std::filesystem::remove(folder / "gone.txt");
    vm.selectTab(NotchTab::shelf);
    EXPECT_FALSE(vm.isMirrorPreviewActive());
    EXPECT_TRUE(vm.shelfItems().empty()); // the shelf tab prunes on show
}

TEST_F(NotchViewModelActionsTest, ShelfActions) {
    auto& vm = makeModel();
    const auto a = makeFile("a.txt");
    const auto b = makeFile("b.txt");
    vm.addShelfURLs({a, b});
    vm.addShelfURLs({makeFile("c.txt"), a, "https://example.org"});
    expectToast("Added 2 item(s) to Shelf", false);
    ASSERT_EQ(vm.shelfItems().size(), 3u);
    EXPECT_EQ(vm.shelfItems().front().fileName, "a.txt"); // moved to the front

    vm.copyShelfItem(vm.shelfItems().front());
    expectToast("Copied a.txt", false);
    EXPECT_EQ(clipboard->contents.size(), 1u);

    std::filesystem::remove(folder / "b.txt");
    const auto missing = vm.shelfItems()[2];
    ASSERT_EQ(missing.fileName, "b.txt");
    vm.copyShelfItem(missing);
    expectToast("File no longer exists on disk", true);
    EXPECT_EQ(vm.shelfItems().size(), 2u);

    vm.revealShelfItem(vm.shelfItems().front());
    EXPECT_EQ(revealer->revealed.size(), 1u);
    vm.removeShelfItem(vm.shelfItems().front());
    ASSERT_EQ(vm.shelfItems().size(), 1u);
    EXPECT_EQ(vm.shelfItems().front().fileName, "c.txt");
    EXPECT_EQ(NotchRuriDazevStore::read(folder / "shelf.json").items.size(), 1u);
}

TEST_F(NotchViewModelActionsTest, PickingFilesStagesTheChosenOnesAndCancelDoesNothing) {
    auto& vm = makeModel();
    vm.pickFilesForShelf();
    EXPECT_EQ(filePicker.prompts, std::vector<std::string>{"Add to Shelf"});
    filePicker.pending({makeFile("picked.txt")});
    ASSERT_EQ(vm.shelfItems().size(), 1u);
    expectToast("Added 1 item(s) to Shelf", false);

    vm.pickFilesForShelf(); // the user cancels: the chooser never answers
    EXPECT_EQ(vm.shelfItems().size(), 1u);
}

TEST_F(NotchViewModelActionsTest, IconsAreLookedUpOnceAndMissingOnesAreNotCached) {
    const auto ramPath = std::filesystem::path("/Applications/DovuRAM.app");
    icons.iconPaths = {ramPath, "/opt/player"};
    icons.installed = {{"org.example.player", "/opt/player"}};
    auto& vm = makeModel();
    const auto ram =
        DiscoveredDovuApp::make("DovuRAM", std::nullopt, ramPath, std::nullopt, DovuSuiteApp::dovuRAM, false, {});
    const auto missing = DiscoveredDovuApp::make("DovuPulse", std::nullopt, "/Applications/DovuPulse.app", std::nullopt,
                                                 DovuSuiteApp::dovuPulse, false, {});

    EXPECT_TRUE(vm.appIcon(ram));
    EXPECT_TRUE(vm.appIcon(ram));
    EXPECT_FALSE(vm.appIcon(missing));
    EXPECT_FALSE(vm.appIcon(missing));
    EXPECT_TRUE(vm.audioAppIcon(audioApp("player", true, false)));
    EXPECT_TRUE(vm.audioAppIcon(audioApp("player", true, false)));
    EXPECT_FALSE(vm.audioAppIcon(audioApp("unknown", true, false)));
    auto unnamed = audioApp("x", true, false);
    unnamed.bundleID.clear();
    EXPECT_FALSE(vm.audioAppIcon(unnamed));
    // A program the sound server found shows the desktop's icon of the name it gives.
    unnamed.iconName = "mpv";
    EXPECT_FALSE(vm.audioAppIcon(unnamed));
    icons.iconNames = {"mpv"};
    EXPECT_TRUE(vm.audioAppIcon(unnamed));
    EXPECT_TRUE(vm.audioAppIcon(unnamed));

    ASSERT_EQ(icons.iconRequests.size(), 4u); // ram once, the missing one twice, the player once
    EXPECT_EQ(icons.iconRequests[0].second, (platform::Size{28, 28}));
    EXPECT_EQ(icons.iconRequests[3].second, (platform::Size{24, 24}));
    EXPECT_EQ(icons.namedRequests, (std::vector<std::string>{"mpv", "mpv"})) << "found once, then cached";
}

TEST_F(NotchViewModelActionsTest, ZipArchiveRunsOnceAtATime) {
    auto& vm = makeModel();
    vm.createShelfZipArchive(); // empty shelf: nothing
    EXPECT_FALSE(vm.isArchivingShelf());

    vm.addShelfURLs({makeFile("a.txt")});
    vm.createShelfZipArchive();
    EXPECT_TRUE(vm.isArchivingShelf());
    vm.createShelfZipArchive(); // refused while one runs
    mainQueue.drain();
    EXPECT_FALSE(vm.isArchivingShelf());

    std::vector<std::filesystem::path> archives;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().extension() == ".zip") {
            archives.push_back(entry.path());
        }
    }
    ASSERT_EQ(archives.size(), 1u);
    expectToast("ZIP created: " + archives.front().filename().string(), false);
    EXPECT_EQ(revealer->revealed, archives);

    std::filesystem::remove(folder / "a.txt");
    vm.createShelfZipArchive();
    mainQueue.drain();
    expectToast("None of the selected shelf files exist on disk.", true);
    EXPECT_FALSE(vm.isArchivingShelf());
}

TEST_F(NotchViewModelActionsTest, LaunchingFromSearch) {
    catalog.apps = {DiscoveredDovuApp::make("DovuRAM", std::nullopt, "/Applications/DovuRAM.app", std::nullopt,
                                            DovuSuiteApp::dovuRAM, false, {"memory"}),
                    DiscoveredDovuApp::make("DovuPulse", std::nullopt, "/Applications/DovuPulse.app", std::nullopt,
                                            DovuSuiteApp::dovuPulse, false, {"cpu"})};
    auto& vm = makeModel();
    vm.start(); // lists the sibling apps
    vm.openSearch();
    vm.setSearchQuery("zzzz");
    vm.launchTopSearchResult();
    EXPECT_TRUE(catalog.launched.empty());

    vm.setSearchQuery("pulse");
    vm.applyStateEvent(Event::togglePin());
    vm.launchTopSearchResult();
    EXPECT_EQ(catalog.launched, std::vector<std::string>{"DovuPulse"});
    EXPECT_FALSE(vm.isSearchActive());
    EXPECT_EQ(vm.searchQuery(), "");
    EXPECT_EQ(vm.visualState(), NotchVisualState::expanded); // pinned stays open

    vm.applyStateEvent(Event::togglePin());
    vm.openSearch();
    vm.setSearchQuery("ram");
    vm.launchTopSearchResult();
    EXPECT_EQ(vm.visualState(), NotchVisualState::collapsed);

    vm.rescanInstalledApps();
    EXPECT_EQ(catalog.scans.back(), true);
}

TEST_F(NotchViewModelActionsTest, CalendarAccessRequest) {
    struct Case {
        const char* name;
        platform::CalendarAccess answer;
        NotchCalendarPermissionStatus status;
        std::size_t events;
    };
    const Case cases[] = {
        {"granted", platform::CalendarAccess::fullAccess, NotchCalendarPermissionStatus::authorized, 1},
        {"declined", platform::CalendarAccess::denied, NotchCalendarPermissionStatus::denied, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calendarStore->records.clear();
        calendarStore->access = platform::CalendarAccess::notDetermined;
        calendarStore->accessAfterRequest = c.answer;
        event("Retro", scheduler.now() + 2h, 1h);
        auto& vm = makeModel();
        EXPECT_EQ(vm.calendarPermission(), NotchCalendarPermissionStatus::notDetermined);
        vm.requestCalendarAccess();
        mainQueue.drain();
        EXPECT_EQ(vm.calendarPermission(), c.status);
        EXPECT_EQ(vm.calendarEvents().size(), c.events);
        EXPECT_FALSE(filePicker.pendingCalendarSources); // only when nothing could be connected
    }
}

// With nothing to connect on the desktop, "Allow Access" asks for calendar files; the chosen
// ones are saved in calendarSources, handed to the calendar service and read at once.
TEST_F(NotchViewModelActionsTest, CalendarAccessWithNothingToConnectAsksForCalendarFiles) {
    calendarStore->access = platform::CalendarAccess::notDetermined;
    calendarStore->accessAfterRequest = platform::CalendarAccess::notDetermined;
    event("Retro", scheduler.now() + 2h, 1h);
    auto& vm = makeModel();
    vm.requestCalendarAccess();
    mainQueue.drain();
    EXPECT_EQ(vm.calendarPermission(), NotchCalendarPermissionStatus::notDetermined);
    ASSERT_TRUE(filePicker.pendingCalendarSources);
    EXPECT_EQ(filePicker.prompts.back(), "Connect Calendar Files");

    calendarStore->access = platform::CalendarAccess::fullAccess;
    filePicker.pendingCalendarSources({folder / "work.ics", folder / "family", folder / "work.ics"});
    mainQueue.drain();
    const std::vector<std::string> added{(folder / "work.ics").string(), (folder / "family").string()};
    EXPECT_EQ(vm.settings().calendarSources, added);
    EXPECT_EQ(savedSettings().calendarSources, added);
    EXPECT_EQ(calendarStore->addedSources,
              (std::vector<std::filesystem::path>{folder / "work.ics", folder / "family"}));
    EXPECT_EQ(vm.calendarPermission(), NotchCalendarPermissionStatus::authorized);
    EXPECT_EQ(vm.calendarEvents().size(), 1u);

    vm.removeCalendarSource(folder / "work.ics");
    EXPECT_EQ(savedSettings().calendarSources, std::vector<std::string>{(folder / "family").string()});
    EXPECT_EQ(calendarStore->addedSources, std::vector<std::filesystem::path>{folder / "family"});
}

TEST_F(NotchViewModelActionsTest, SavedCalendarSourcesReachTheServiceAtStart) {
    saveSettings([](NotchSettings& settings) {
        settings.calendarSources = {"/srv/team.ics", "~/.calendars/family", "relative/ignored.ics"};
    });
    makeModel();
    EXPECT_EQ(calendarStore->addedSources,
              (std::vector<std::filesystem::path>{"/srv/team.ics",
                                                  platform::AppPaths::homeDirectory() / ".calendars/family"}));
}

// A change the calendar store reports (a meeting added in another program) refreshes the
// events on the UI thread, without the 55-second wait; the list of calendars follows.
TEST_F(NotchViewModelActionsTest, CalendarChangesReportedByTheStoreRefreshAtOnce) {
    auto& vm = makeModel();
    vm.start();
    mainQueue.drain();
    EXPECT_TRUE(vm.calendarEvents().empty());
    const auto queries = calendarStore->queries;

    event("Standup", scheduler.now() + 10min, 15min);
    platform::CalendarSourceRecord team;
    team.kind = platform::CalendarSourceRecord::Kind::server;
    team.title = "Team";
    calendarStore->calendarList = {team};
    calendarStore->changes.notify();
    EXPECT_EQ(calendarStore->queries, queries); // nothing runs on the store's thread
    mainQueue.drain();
    EXPECT_EQ(calendarStore->queries, queries + 1);
    ASSERT_EQ(vm.calendarEvents().size(), 1u);
    EXPECT_EQ(vm.connectedCalendars(), std::vector{team});

    vm.tearDown();
    calendarStore->changes.notify();
    mainQueue.drain();
    EXPECT_EQ(calendarStore->queries, queries + 1);
}

} // namespace
} // namespace notch::testing
