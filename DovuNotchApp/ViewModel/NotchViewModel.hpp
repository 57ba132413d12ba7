#pragma once

#include "DovuNotchApp/Controllers/CameraSession.hpp"
#include "DovuNotchApp/Controllers/NotchCameraMirrorController.hpp"
#include "DovuNotchApp/ViewModel/NotchViewModelServices.hpp"
#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "DovuNotchCore/Engine/NotchStateMachine.hpp"
#include "DovuNotchCore/Engine/NotchURLCommand.hpp"
#include "DovuNotchCore/Models/NotchCalendarEvent.hpp"
#include "DovuNotchCore/Models/NotchDisplayGeometry.hpp"
#include "DovuNotchCore/Models/NotchMediaTrack.hpp"
#include "DovuNotchCore/Models/NotchSettings.hpp"
#include "DovuNotchCore/Models/NotchShelfItem.hpp"
#include "DovuNotchCore/Models/NotchSuiteCard.hpp"
#include "DovuNotchCore/Models/NotchTab.hpp"
#include "DovuNotchCore/Models/NotchVisualState.hpp"
#include "DovuNotchCore/Services/NotchCalendarService.hpp"
#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "DovuNotchCore/Services/NotchSettingsStore.hpp"
#include "Platform/Core/Desktop/FileRevealer.hpp"
#include "Platform/Core/Files/FolderWatcher.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "Platform/Core/Time/Scheduler.hpp"
#include "Platform/UI/Windowing/ScreenList.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"
#include "ViruVor/System/DovuSuiteCommandEnvelope.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace notch {

// The notch's stores and services the view model drives. Everything referred to must outlive
// the view model.
struct NotchViewModelServices {
    NotchSettingsStore& settingsStore;
    NotchRuriDazevStore& shelfStore;
    NotchViewModelMedia& mediaService;
    NotchCalendarService& calendarService;
    NotchViewModelSuite& suiteAggregator;
    NotchViewModelCatalog& appCatalog;
    NotchViewModelAudio& audioAppsService;
};

// The desktop and the threads around the view model. Everything referred to must outlive it.
struct NotchViewModelEnvironment {
    const platform::ui::ScreenList& screens;
    NotchFullscreenDetector& fullscreenDetector;
    NotchApplicationEvents& applicationEvents;
    // The camera of the mirror preview.
    CameraSession& cameraSession;
    // The wall clock and the timers: hover delay, polling, toast.
    platform::Scheduler& scheduler;
    // Where the answers of background work come back.
    platform::MainQueue& mainQueue;
    // Calendar reads and the shelf's archive run here.
    platform::BackgroundExecutor& background;
    // Never null.
    std::shared_ptr<dovu::DovuAppLogger> logger;
    // Shows a finished shelf archive; none shows nothing.
    platform::FileRevealer* revealer = nullptr;
    // Where shelf archives go; none: the user's Downloads folder.
    std::optional<std::filesystem::path> shelfArchiveDirectory;
    dovu::DovuLanguage language = dovu::DovuLanguage::en;
    // The shelf's "Add to Shelf" chooser; none offers no chooser.
    NotchFilePicker* filePicker = nullptr;
    // Program icons; none shows the views' placeholders.
    NotchApplicationIcons* icons = nullptr;
    // Tells when shelf.json's folder changes, so the shelf follows the command-line tool at
    // once; without one (or before the folder exists) the polling tick catches up.
    platform::FolderWatcher* folderWatcher = nullptr;
};

// The notch app's one observable model and controller. Views and controllers read its
// published state and call its operations; they never change the island's state themselves.
// Every published change is followed by changed(). UI thread only; timers and background
// answers hold the model weakly and do nothing once it is gone.
class NotchViewModel {
public:
    static constexpr std::chrono::milliseconds expandedPollingInterval{2000};
    static constexpr std::chrono::milliseconds pollingInterval{6000};
    static constexpr std::chrono::milliseconds mediaRepollAge{5500};
    static constexpr std::chrono::seconds calendarThrottle{55};
    static constexpr double calendarHorizonHours = 24;
    static constexpr int calendarLimit = 12;
    static constexpr std::chrono::seconds shelfPruneAge{900};
    static constexpr std::chrono::seconds imminentWindow{1800};
    static constexpr std::chrono::milliseconds toastDuration{2400};
    static constexpr std::chrono::milliseconds commandSettleDelay{180};
    static constexpr std::chrono::seconds muteOverrideWindow{3};
    static constexpr double hoverSlack = 8;
    static constexpr double appIconSize = 28;
    static constexpr double shelfIconSize = 30;
    static constexpr double audioAppIconSize = 24;

    // Loads the settings, seeds the state machine, lays out the island, prunes and loads the
    // shelf and reads the first cards, apps and permissions. Starts nothing.
    NotchViewModel(NotchViewModelServices services, NotchViewModelEnvironment environment);
    ~NotchViewModel();
    NotchViewModel(const NotchViewModel&) = delete;
    NotchViewModel& operator=(const NotchViewModel&) = delete;

    // Published state.
    const NotchSettings& settings() const { return m_settings; }
    dovu::DovuLanguage language() const { return m_language; }
    const NotchDisplayGeometry& geometry() const { return m_geometry; }
    NotchVisualState visualState() const { return m_visualState; }
    bool isPinnedOpen() const { return m_isPinnedOpen; }
    // Opened by a click or the hot key, not by the pointer resting on it.
    bool isClickOpened() const { return m_stateMachine.isClickOpened(); }
    bool isHidden() const { return m_isHidden; }
    NotchTab activeTab() const { return m_activeTab; }
    const std::optional<NotchMediaTrack>& mediaTrack() const { return m_mediaTrack; }
    const std::vector<NotchShelfItem>& shelfItems() const { return m_shelfItems; }
    const std::vector<NotchCalendarEvent>& calendarEvents() const { return m_calendarEvents; }
    NotchCalendarPermissionStatus calendarPermission() const { return m_calendarPermission; }
    // What the calendar service reads: the desktop calendar server's calendars, then files and
    // folders; and how the server answered.
    const std::vector<platform::CalendarSourceRecord>& connectedCalendars() const { return m_connectedCalendars; }
    platform::CalendarServerState calendarServerState() const { return m_calendarServerState; }
    const std::string& calendarServerProblem() const { return m_calendarServerProblem; }
    const std::vector<NotchSuiteCard>& suiteCards() const { return m_suiteCards; }
    const std::vector<dovu::DovuSuiteApp>& installedSuiteApps() const { return m_installedSuiteApps; }
    const std::vector<DiscoveredDovuApp>& discoveredDovuApps() const { return m_discoveredDovuApps; }
    bool isDovuMixerInstalled() const { return m_isDovuMixerInstalled; }
    const std::vector<NotchActiveAudioApp>& activeAudioApps() const { return m_activeAudioApps; }
    bool isSearchActive() const { return m_isSearchActive; }
    const std::string& searchQuery() const { return m_searchQuery; }
    bool isMirrorPreviewActive() const { return m_isMirrorPreviewActive; }
    bool isArchivingShelf() const { return m_isArchivingShelf; }
    platform::SystemTime now() const { return m_now; }
    const std::optional<std::string>& toastMessage() const { return m_toastMessage; }
    bool toastIsError() const { return m_toastIsError; }

    // Told after every change of the published state.
    platform::ChangeSignal& changed() { return m_changed; }
    // The "Meet & Cam" tab's camera; it tells its own changes.
    NotchCameraMirrorController& cameraMirror() { return m_cameraMirror; }

    // The first event under way or starting within 30 minutes of now(); an ended one never.
    std::optional<NotchCalendarEvent> nextImminentMeeting() const;
    // The floating pill's line of text.
    std::optional<std::string> primaryPeekHeadline() const;

    // Callbacks the app delegate sets; each may stay unset.
    void setOnHideDockIconChanged(std::function<void(bool)> callback) { m_onHideDockIconChanged = std::move(callback); }
    void setOnOpenPreferencesRequested(std::function<void()> callback) {
        m_onOpenPreferencesRequested = std::move(callback);
    }
    // The island's preferences button: opens the window once the delegate has set the way to.
    void requestPreferences() const {
        if (m_onOpenPreferencesRequested) {
            m_onOpenPreferencesRequested();
        }
    }
    // The overlay re-applies the published state, animated.
    void setOnStateOrGeometryChanged(std::function<void()> callback) {
        m_onStateOrGeometryChanged = std::move(callback);
    }
    // Whether the pointer is within the island's hover rectangle grown by hoverSlack.
    void setIsPointerInsideIsland(std::function<bool()> callback) { m_isPointerInsideIsland = std::move(callback); }
    // Makes the panel key so the search field takes typing.
    void setOnSearchFocusRequested(std::function<void()> callback) { m_onSearchFocusRequested = std::move(callback); }

    // Lifecycle. start() is idempotent for its observers and the polling loop; tearDown()
    // stops everything start() began.
    void start();
    void tearDown();

    // Delivered by the suite command bus; acts on notchToggleExpanded only.
    void handleSuiteCommand(const dovu::DovuSuiteCommandEnvelope& envelope);
    // Any program started or quit.
    void handleCompanionAppStateChanged();
    void handleURLCommand(const NotchURLCommand& command);
    // Linux has no calendar privacy pane: calendars are chosen in the preferences.
    void openCalendarPrivacySettings();
    void setLanguage(dovu::DovuLanguage language);

    // Polling and refreshes. `done` runs when the tick's last refresh has answered.
    void performPollingTick(std::function<void()> done = {});
    void refreshSuiteTelemetry();
    void refreshCalendarIfAuthorized(bool force);
    void updatePeekActivity();

    // State events and geometry. A hover delay that the event starts counts from `occurredAt`
    // when given (the pointer's own move), else from now.
    void applyStateEvent(const NotchStateMachine::Event& event,
                         std::optional<platform::SystemTime> occurredAt = std::nullopt);
    void syncPublishedState();
    void toggleIsland();
    void openSearch();
    void refreshDisplayGeometry();
    void refreshFullscreenStateNow();
    std::optional<platform::ui::ScreenDescription> targetScreen() const;
    static NotchDisplayGeometry resolveInitialGeometry(const NotchSettings& settings,
                                                       const std::vector<platform::ui::ScreenDescription>& screens);
    static NotchScreenInput screenInput(const platform::ui::ScreenDescription& screen);

    // Media, music and audio apps. `done` runs once the track's answer is in (or at once when
    // nothing is asked).
    void refreshMedia(std::function<void()> done = {});
    void performMediaAction(NotchMediaAction action);
    void setDovuMusicVolume(double volume);
    void sendDovuMusicCommand(dovu::DovuSuiteCommandKind kind);
    void refreshActiveAudioApps();
    void toggleMuteAudioApp(const NotchActiveAudioApp& app);
    void muteAllActiveAudioApps();
    void unmuteAllAudioApps();

    // Tabs, search and launching.
    void selectTab(NotchTab tab);
    // Loads fresh data for the active tab (the studio's width controls call it after expanding).
    void triggerImmediateActiveTabRefresh();
    void toggleSearch();
    void setSearchQuery(std::string query);
    // The search view ends search this way (Escape, its close button).
    void endSearch();
    void launchTopSearchResult();
    void launchDiscoveredApp(const DiscoveredDovuApp& app);
    void rescanInstalledApps();
    // Cached for the model's lifetime; none when the program has no icon.
    std::optional<platform::ui::Bitmap> appIcon(const DiscoveredDovuApp& app);
    std::optional<platform::ui::Bitmap> audioAppIcon(const NotchActiveAudioApp& app);
    // The desktop's icon of a staged file or folder, cached by its path; none without one.
    std::optional<platform::ui::Bitmap> shelfItemIcon(const NotchShelfItem& item);

    // Shelf.
    void addShelfURLs(const std::vector<std::string>& urls);
    // Asks for files and folders and stages the chosen ones.
    void pickFilesForShelf();
    void clearShelf();
    void copyShelfItem(const NotchShelfItem& item);
    void copyAllShelfItems();
    void removeShelfItem(const NotchShelfItem& item);
    void revealShelfItem(const NotchShelfItem& item);
    void pruneShelfNow();
    void createShelfZipArchive();
    // Takes shelf.json again when another program (the command-line tool) changed it.
    void reloadShelfIfChangedOnDisk();

    // Suite cards, calendar and mirror.
    void triggerSuiteCardAction(const NotchSuiteCard& card);
    void launchSuiteApp(dovu::DovuSuiteApp app);
    // Connects the desktop calendar server when it answers; otherwise asks for calendar files.
    void requestCalendarAccess();
    // Asks for .ics files and vdir folders and adds the chosen ones to calendarSources.
    void pickCalendarSources();
    void addCalendarSources(const std::vector<std::filesystem::path>& sources);
    void removeCalendarSource(const std::filesystem::path& source);
    // calendarSources as paths ("~/" is the home folder); other entries are left out.
    static std::vector<std::filesystem::path> calendarSourcePaths(const NotchSettings& settings);
    void toggleMirrorPreview();
    // Ends the camera preview (the mirror column's Stop, or the column going away).
    void stopMirrorPreview();

    // Settings: applies the change, saves settings.json and carries it to the state machine,
    // the mirror, the dock-icon policy, the geometry and the cards.
    void updateSettings(const std::function<void(NotchSettings&)>& mutation);
    void togglePinnedEcosystemApp(dovu::DovuSuiteApp app);

private:
    struct Lifetime {};
    using Weak = std::weak_ptr<Lifetime>;

    // Runs `body` on this model later only while it lives.
    template <typename Body>
    auto guarded(Body body) {
        return [weak = Weak(m_lifetime), this, body = std::move(body)](auto&&... arguments) mutable {
            if (weak.lock()) {
                body(std::forward<decltype(arguments)>(arguments)...);
            }
        };
    }

    void notifyChanged() { m_changed.notify(); }
    NotchSettings loadSettings();
    // Takes up the file's settings once an unreadable settings file reads again; whether it did.
    bool retakeSettingsFile();
    void takeUpSettingsFileWhenItReads();
    void saveSettings();
    // Carries changed settings to the state machine, the mirror, the dock-icon policy, the
    // geometry, the cards and the calendar service.
    void applySettings(bool previousHideDockIcon);
    void showToast(std::string text, bool isError);
    void scheduleHoverExpand(std::optional<platform::SystemTime> since);
    void scheduleNextPollingTick(std::uint64_t generation);
    void continuePollingTick(platform::SystemTime tickTime, std::function<void()> done);
    void publishShelf(std::vector<NotchShelfItem> items);
    void refreshConnectedCalendars();
    void requestSuiteCards();
    void takeDovuMusicTrack(std::optional<NotchMediaTrack> music);
    // The track alone, for the polling tick, which reads the audio apps after it anyway.
    void fetchMediaTrack(std::function<void()> done);
    // Keeps the newest answer; publishes it when it shows otherwise than the one before.
    void takeMediaTrack(std::optional<NotchMediaTrack> track);
    bool launchSuiteAppReporting(dovu::DovuSuiteApp app);
    bool isImminent(const NotchCalendarEvent& event, platform::SystemTime at) const;
    std::optional<NotchCalendarEvent> imminentMeetingAt(platform::SystemTime at) const;
    std::string text(std::string_view en, std::string_view tr) const;
    // Runs `task` after `delay` unless the model goes away or is torn down first.
    void after(std::chrono::milliseconds delay, std::function<void()> task);

    // shelf.json as last seen: an atomic save gives a new inode, an edit a new time or size, and
    // a change of mode (a file that becomes readable again) a new status-change time.
    struct FileStamp {
        std::uint64_t inode = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t statusChangedNanoseconds = 0;
        std::int64_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> shelfFileStamp() const;

    NotchViewModelServices m_services;
    NotchViewModelEnvironment m_environment;
    std::shared_ptr<Lifetime> m_lifetime = std::make_shared<Lifetime>();
    platform::ChangeSignal m_changed;
    NotchCameraMirrorController m_cameraMirror;

    // The settings file could not be read: the app runs on the settings it holds and never
    // writes over the file, until the file reads again (its settings are taken up) or is gone.
    bool m_settingsFileUnread = false;
    // Published.
    NotchSettings m_settings;
    dovu::DovuLanguage m_language;
    NotchDisplayGeometry m_geometry;
    NotchVisualState m_visualState = NotchVisualState::collapsed;
    bool m_isPinnedOpen = false;
    bool m_isHidden = false;
    NotchTab m_activeTab = NotchTab::suite;
    std::optional<NotchMediaTrack> m_mediaTrack;
    std::vector<NotchShelfItem> m_shelfItems;
    std::vector<NotchCalendarEvent> m_calendarEvents;
    NotchCalendarPermissionStatus m_calendarPermission = NotchCalendarPermissionStatus::notDetermined;
    std::vector<platform::CalendarSourceRecord> m_connectedCalendars;
    platform::CalendarServerState m_calendarServerState = platform::CalendarServerState::absent;
    std::string m_calendarServerProblem;
    std::vector<NotchSuiteCard> m_suiteCards;
    std::vector<dovu::DovuSuiteApp> m_installedSuiteApps;
    std::vector<DiscoveredDovuApp> m_discoveredDovuApps;
    bool m_isDovuMixerInstalled = false;
    std::vector<NotchActiveAudioApp> m_activeAudioApps;
    bool m_isSearchActive = false;
    std::string m_searchQuery;
    bool m_isMirrorPreviewActive = false;
    bool m_isArchivingShelf = false;
    platform::SystemTime m_now;
    std::optional<std::string> m_toastMessage;
    bool m_toastIsError = false;

    std::function<void(bool)> m_onHideDockIconChanged;
    std::function<void()> m_onOpenPreferencesRequested;
    std::function<void()> m_onStateOrGeometryChanged;
    std::function<bool()> m_isPointerInsideIsland;
    std::function<void()> m_onSearchFocusRequested;

    NotchStateMachine m_stateMachine;
    platform::Subscription m_hoverExpandTimer;
    platform::Subscription m_pollingTimer;
    platform::Subscription m_toastTimer;
    bool m_isPolling = false;
    // Bumped by every start and stop of the loop, so a tick that answers late never starts a
    // second loop.
    std::uint64_t m_pollingGeneration = 0;
    std::optional<platform::Subscription> m_telemetryObserver;
    std::optional<platform::Subscription> m_appLaunchObserver;
    std::optional<platform::Subscription> m_appTerminateObserver;
    std::optional<platform::Subscription> m_appActivateObserver;
    // Absent when the full-screen detector cannot tell its changes.
    std::optional<platform::Subscription> m_fullscreenObserver;
    std::optional<platform::Subscription> m_shelfFolderObserver;
    std::optional<platform::Subscription> m_calendarObserver;
    // Never refreshed yet: none, so the first check always passes.
    std::optional<platform::SystemTime> m_lastCalendarRefresh;
    std::optional<platform::SystemTime> m_lastShelfPrune;
    std::optional<platform::SystemTime> m_lastMediaPoll;
    std::optional<platform::SystemTime> m_pendingAudioMuteOverrideUntil;
    // Media refreshes may overlap; only the answer of the newest one is published.
    std::uint64_t m_mediaRefreshGeneration = 0;
    std::uint64_t m_calendarFetchGeneration = 0;
    std::uint64_t m_calendarListGeneration = 0;
    // The calendarSources last handed to the calendar service.
    std::vector<std::string> m_calendarSourcesInService;
    // Records, tiles and the sound server are read off the UI thread; only the newest answer of
    // each is taken, and an optimistic mute voids the lists asked for before it.
    std::uint64_t m_suiteReadGeneration = 0;
    std::uint64_t m_musicReadGeneration = 0;
    std::uint64_t m_audioReadGeneration = 0;
    std::optional<FileStamp> m_shelfFileStamp;
    std::map<std::uint64_t, platform::Subscription> m_followUpTimers;
    // Program icons by path, and by "bundle:" and the identifier for audio apps.
    std::map<std::string, platform::ui::Bitmap> m_iconCache;
    std::uint64_t m_nextFollowUp = 0;
};

} // namespace notch
