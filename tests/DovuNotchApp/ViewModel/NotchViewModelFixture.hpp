#pragma once

#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "fakes/FakeCalendarStore.hpp"
#include "fakes/FakeCameraSession.hpp"
#include "fakes/FakeClipboard.hpp"
#include "fakes/FakeFileRevealer.hpp"
#include "fakes/FakeFolderWatcher.hpp"
#include "fakes/FakeNotchViewModelServices.hpp"
#include "fakes/FakeScheduler.hpp"
#include "fakes/FakeScreenList.hpp"
#include "fakes/FakeSystemLog.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

namespace notch::testing {

using namespace std::chrono_literals;

// A view model over fakes: stores in a temporary folder, a hand-driven clock, a main queue the
// test drains and background work that runs at once.
class NotchViewModelTest : public ::testing::Test {
protected:
    // A 1920 x 1080 screen without a camera housing: the island floats as a pill.
    static platform::ui::ScreenDescription plainScreen(std::string name = "Plain") {
        platform::ui::ScreenDescription screen;
        screen.name = std::move(name);
        screen.frame = {0, 0, 1920, 1080};
        screen.visibleFrame = {0, 0, 1920, 1080};
        return screen;
    }

    NotchViewModelTest() {
        NotchShelfDesktop desktop;
        desktop.clipboard = clipboard;
        desktop.revealer = revealer;
        shelfStore.emplace(folder / "shelf.json", desktop);
    }

    ~NotchViewModelTest() override {
        if (model) {
            model->tearDown();
        }
    }

    void saveSettings(const std::function<void(NotchSettings&)>& change) {
        NotchSettings settings;
        change(settings);
        ASSERT_TRUE(settingsStore.save(settings));
    }
    NotchSettings savedSettings() const { return settingsStore.load(); }

    // A file in the temporary folder, as the file URL the shelf takes.
    std::string makeFile(const std::string& name) {
        std::ofstream(folder / name) << name;
        return platform::FileUrl::fromPath(folder / name);
    }

    NotchViewModel& makeModel() {
        NotchViewModelEnvironment environment{
            screens, fullscreen,     applicationEvents, camera,   scheduler,   mainQueue, background,
            logger,  revealer.get(), folder.path(),     language, &filePicker, &icons,    &folderWatcher};
        NotchViewModelServices services{settingsStore, *shelfStore, media, calendarService, suite, catalog, audio};
        model = std::make_unique<NotchViewModel>(services, environment);
        changes = 0;
        changeSubscription = model->changed().subscribe([this] { ++changes; });
        return *model;
    }

    NotchCalendarEvent event(std::string title, platform::SystemTime start, std::chrono::minutes length) {
        platform::CalendarEventRecord record;
        record.identifier = title;
        record.title = title;
        record.start = start;
        record.end = start + length;
        calendarStore->records.push_back(record);
        NotchCalendarEvent made;
        made.id = title;
        made.title = title;
        made.startDate = record.start;
        made.endDate = record.end;
        return made;
    }

    static NotchMediaTrack track(std::string title, std::string source, bool playing) {
        return NotchMediaTrack(std::move(title), "Artist", "Album", std::move(source), playing, 200, 10, 0.5,
                               std::nullopt);
    }

    static NotchSuiteCard card(dovu::DovuSuiteApp app, NotchSuiteCard::Tone tone, bool standby = false,
                               std::optional<NotchSuiteQuickAction> action = std::nullopt) {
        return NotchSuiteCard(std::nullopt, app, "Title", "Baslik", "42%", std::nullopt, std::nullopt, std::nullopt,
                              tone, 1, std::move(action), standby);
    }

    static NotchActiveAudioApp audioApp(std::string id, bool playing, bool muted, bool managed = false) {
        NotchActiveAudioApp app;
        app.id = id;
        app.bundleID = "org.example." + id;
        app.appName = id;
        app.isPlayingAudio = playing;
        app.isMuted = muted;
        app.isManagedByMixer = managed;
        return app;
    }

    testing_support::TemporaryDirectory folder;
    fakes::FakeScheduler scheduler;
    platform::ManualMainQueue mainQueue;
    platform::ImmediateExecutor background;
    fakes::FakeScreenList screens{{plainScreen()}};
    fakes::FakeFullscreenDetector fullscreen;
    fakes::FakeApplicationEvents applicationEvents;
    fakes::FakeCameraSession camera;
    fakes::FakeFilePicker filePicker;
    fakes::FakeApplicationIcons icons;
    fakes::FakeFolderWatcher folderWatcher;
    fakes::FakeNotchMedia media;
    fakes::FakeNotchSuite suite;
    fakes::FakeNotchCatalog catalog;
    fakes::FakeNotchAudio audio;
    std::shared_ptr<fakes::FakeCalendarStore> calendarStore = std::make_shared<fakes::FakeCalendarStore>();
    NotchCalendarService calendarService{calendarStore};
    std::shared_ptr<fakes::FakeClipboard> clipboard = std::make_shared<fakes::FakeClipboard>();
    std::shared_ptr<fakes::FakeFileRevealer> revealer = std::make_shared<fakes::FakeFileRevealer>();
    NotchSettingsStore settingsStore{folder / "settings.json"};
    std::optional<NotchRuriDazevStore> shelfStore;
    std::shared_ptr<fakes::FakeSystemLog> systemLog = std::make_shared<fakes::FakeSystemLog>();
    std::shared_ptr<dovu::DovuAppLogger> logger = std::make_shared<dovu::DovuAppLogger>(
        "DovuNotch", folder / "logs", dovu::DovuAppLogger::defaultMaxFileBytes,
        dovu::DovuAppLogger::defaultMaxRotatedFiles, dovu::DovuAppLogger::VersionProvider{}, systemLog);
    dovu::DovuLanguage language = dovu::DovuLanguage::en;
    std::unique_ptr<NotchViewModel> model;
    platform::Subscription changeSubscription;
    int changes = 0;
};

} // namespace notch::testing
