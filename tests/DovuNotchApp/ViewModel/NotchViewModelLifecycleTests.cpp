#include "NotchViewModelFixture.hpp"

namespace notch::testing {
namespace {

TEST_F(NotchViewModelTest, ConstructionReadsSettingsServicesAndShelf) {
    saveSettings([](NotchSettings& settings) {
        settings.activeTab = NotchTab::shelf;
        settings.requireCompanionAppsForTelemetry = false;
    });
    const auto kept = makeFile("kept.txt");
    const auto gone = makeFile("gone.txt");
    ASSERT_TRUE(shelfStore->add({gone, kept}, scheduler.now()));
    std::filesystem::remove(folder / "gone.txt");
    suite.installed = {dovu::DovuSuiteApp::dovuRAM};
    suite.cards = {card(dovu::DovuSuiteApp::dovuRAM, NotchSuiteCard::Tone::neutral)};
    audio.apps = {audioApp("player", true, false)};
    calendarStore->access = platform::CalendarAccess::denied;

    auto& vm = makeModel();

    EXPECT_EQ(vm.activeTab(), NotchTab::shelf);
    EXPECT_EQ(vm.visualState(), NotchVisualState::collapsed);
    EXPECT_FALSE(vm.isHidden());
    ASSERT_EQ(vm.shelfItems().size(), 1u); // the missing file is dropped before the first publish
    EXPECT_EQ(vm.shelfItems().front().fileName, "kept.txt");
    EXPECT_EQ(vm.calendarPermission(), NotchCalendarPermissionStatus::denied);
    EXPECT_EQ(vm.installedSuiteApps(), suite.installed);
    EXPECT_EQ(vm.suiteCards(), suite.cards);
    ASSERT_EQ(suite.cardReads.size(), 1u);
    EXPECT_TRUE(suite.cardReads.front().includeSystemFallback);
    EXPECT_TRUE(vm.isDovuMixerInstalled());
    EXPECT_EQ(vm.activeAudioApps(), audio.apps);
    EXPECT_TRUE(catalog.scans.empty()); // the sibling apps wait for start(), as the calendar does
    EXPECT_TRUE(vm.calendarEvents().empty());
    EXPECT_EQ(calendarStore->queries, 0); // the first fetch waits for start()
    EXPECT_EQ(vm.geometry().displayMode, NotchDisplayMode::floatingPill);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(NotchViewModelTest, DisabledSettingsStartHiddenAndNoScreenHides) {
    saveSettings([](NotchSettings& settings) { settings.enabled = false; });
    EXPECT_TRUE(makeModel().isHidden());

    saveSettings([](NotchSettings& settings) { settings.showOnNonNotchScreens = false; });
    auto& vm = makeModel();
    EXPECT_TRUE(vm.isHidden()); // a plain screen is not allowed
    EXPECT_FALSE(vm.targetScreen());

    screens.setScreens({fakes::FakeScreenList::notchedLaptop()});
    vm.refreshDisplayGeometry();
    EXPECT_FALSE(vm.isHidden());
    EXPECT_EQ(vm.geometry().displayMode, NotchDisplayMode::hardwareNotch);
}

TEST_F(NotchViewModelTest, StartTwiceMakesOneOfEachObserverAndOneLoop) {
    auto& vm = makeModel();
    vm.start();
    vm.start();

    EXPECT_EQ(suite.telemetryUpdated.observerCount(), 1u);
    EXPECT_EQ(applicationEvents.launched.observerCount(), 1u);
    EXPECT_EQ(applicationEvents.terminated.observerCount(), 1u);
    EXPECT_EQ(applicationEvents.activated.observerCount(), 1u);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    EXPECT_EQ(calendarStore->queries, 1);
    EXPECT_EQ(catalog.scans, std::vector<bool>{false});

    vm.tearDown();
    EXPECT_EQ(suite.telemetryUpdated.observerCount(), 0u);
    EXPECT_EQ(applicationEvents.launched.observerCount(), 0u);
    EXPECT_EQ(applicationEvents.activated.observerCount(), 0u);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(NotchViewModelTest, TelemetryBroadcastRereadsTheCards) {
    auto& vm = makeModel();
    vm.start();
    suite.cards = {card(dovu::DovuSuiteApp::dovuPulse, NotchSuiteCard::Tone::active)};
    suite.telemetryUpdated.notify();
    EXPECT_EQ(vm.suiteCards(), suite.cards);
}

TEST_F(NotchViewModelTest, AnyProgramStartingRereadsTheSiblingApps) {
    auto& vm = makeModel();
    vm.start();
    changes = 0;
    const auto reads = suite.cardReads.size();

    applicationEvents.launched.notify();
    EXPECT_EQ(suite.invalidations, 1);
    EXPECT_EQ(catalog.invalidations, 1);
    EXPECT_EQ(audio.invalidations, 1);
    EXPECT_EQ(suite.cardReads.size(), reads + 1);
    EXPECT_TRUE(vm.installedSuiteApps().empty());

    suite.installed = {dovu::DovuSuiteApp::dovuMixer};
    audio.mixerInstalled = false;
    applicationEvents.terminated.notify();
    EXPECT_EQ(vm.installedSuiteApps(), suite.installed);
    EXPECT_FALSE(vm.isDovuMixerInstalled());
}

TEST_F(NotchViewModelTest, SuiteCommandTogglesOnlyForItsKind) {
    auto& vm = makeModel();
    dovu::DovuSuiteCommandEnvelope envelope{platform::Uuid(platform::Uuid::Bytes{}),
                                            std::chrono::sys_seconds{},
                                            dovu::DovuSuiteApp::dovuRAM,
                                            dovu::DovuSuiteApp::dovuNotch,
                                            dovu::DovuSuiteCommandKind::ramToggleHUD,
                                            std::nullopt,
                                            std::nullopt,
                                            std::nullopt};
    vm.handleSuiteCommand(envelope);
    EXPECT_EQ(vm.visualState(), NotchVisualState::collapsed);

    envelope.kind = dovu::DovuSuiteCommandKind::notchToggleExpanded;
    vm.handleSuiteCommand(envelope);
    EXPECT_EQ(vm.visualState(), NotchVisualState::expanded);
    EXPECT_FALSE(vm.isPinnedOpen());
}

TEST_F(NotchViewModelTest, TimersDoNothingOnceTheModelIsGone) {
    makeModel().start();
    model->clearShelf(); // leaves a toast timer behind
    model.reset();
    scheduler.advance(10s);
    mainQueue.drain();
    SUCCEED();
}

} // namespace
} // namespace notch::testing
