#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"

#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "DovuNotchCore/Models/NotchRawValue.hpp"
#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"
#include "DovuNotchCore/Services/NotchMediaService.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "ViruVor/Localization/DovuText.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace notch {

namespace {

using std::chrono::milliseconds;
using Event = NotchStateMachine::Event;

constexpr std::string_view headlineSeparator = " \u00B7 ";

bool isUrgent(const NotchSuiteCard& card) {
    return card.tone == NotchSuiteCard::Tone::warning || card.tone == NotchSuiteCard::Tone::danger;
}

bool isFromDovuMusic(const std::optional<NotchMediaTrack>& track) {
    return track && track->sourceApp == NotchMediaService::dovuMusicSourceName;
}

std::string describe(const NotchURLCommand& command) {
    switch (command.kind) {
    case NotchURLCommand::Kind::expand:
        return command.targetTab ? "expand(" + std::string(rawValue(*command.targetTab)) + ")" : "expand";
    case NotchURLCommand::Kind::tab:
        return "tab(" + std::string(rawValue(command.targetTab.value_or(NotchTab::suite))) + ")";
    case NotchURLCommand::Kind::collapse:
        return "collapse";
    case NotchURLCommand::Kind::toggle:
        return "toggle";
    case NotchURLCommand::Kind::preferences:
        return "preferences";
    }
    return "unknown";
}

// An entry of calendarSources as a path: absolute, or "~/" for the home folder.
std::optional<std::filesystem::path> calendarSourcePath(const std::string& entry) {
    if (entry.starts_with("~/")) {
        return platform::AppPaths::homeDirectory() / entry.substr(2);
    }
    if (entry.starts_with('/')) {
        return std::filesystem::path(entry);
    }
    return std::nullopt;
}

} // namespace

NotchViewModel::NotchViewModel(NotchViewModelServices services, NotchViewModelEnvironment environment)
    : m_services(services), m_environment(std::move(environment)),
      m_cameraMirror(m_environment.cameraSession, m_environment.mainQueue, m_environment.logger),
      m_settings(loadSettings()), m_language(m_environment.language), m_activeTab(m_settings.activeTab),
      m_now(m_environment.scheduler.now()),
      m_stateMachine(m_settings.enabled, m_settings.autoExpandOnHover, m_settings.hideInFullscreen) {
    m_geometry = resolveInitialGeometry(m_settings, m_environment.screens.screens());

    const auto now = m_environment.scheduler.now();
    if (auto pruned = m_services.shelfStore.prune(now, m_settings.shelfTTLHours, true); !pruned) {
        m_environment.logger->warn("shelf: " + pruned.error().message, "shelf");
    }
    m_shelfItems = m_services.shelfStore.items();
    m_shelfFileStamp = shelfFileStamp();

    m_calendarSourcesInService = m_settings.calendarSources;
    m_services.calendarService.setAddedSources(calendarSourcePaths(m_settings));
    m_calendarPermission = m_services.calendarService.authorizationStatus();
    m_calendarServerState = m_services.calendarService.serverState();
    m_calendarServerProblem = m_services.calendarService.serverProblem();
    m_installedSuiteApps = m_services.suiteAggregator.installedCompanionApps();
    m_isDovuMixerInstalled = m_services.audioAppsService.isDovuMixerInstalled();
    refreshActiveAudioApps();
    requestSuiteCards();

    updatePeekActivity();
    syncPublishedState();
}

NotchViewModel::~NotchViewModel() = default;

NotchSettings NotchViewModel::loadSettings() {
    auto loaded = m_services.settingsStore.loadWithState();
    if (loaded.fileState == NotchSettingsFileState::unreadable) {
        m_settingsFileUnread = true;
        m_environment.logger->warn(
            "settings: " + loaded.problem + "; the app runs on its defaults and leaves the file unchanged", "settings");
    }
    return std::move(loaded.settings);
}

bool NotchViewModel::retakeSettingsFile() {
    auto loaded = m_services.settingsStore.loadWithState();
    switch (loaded.fileState) {
    case NotchSettingsFileState::unreadable:
        return false;
    case NotchSettingsFileState::missing:
    case NotchSettingsFileState::undecodable:
        // Nothing to take up: from now on the app's own settings are saved.
        m_settingsFileUnread = false;
        return false;
    case NotchSettingsFileState::loaded:
        break;
    }
    m_settingsFileUnread = false;
    m_environment.logger->info("settings: " + m_services.settingsStore.file().string() +
                                   " reads again; its settings are taken up",
                               "settings");
    m_settings = std::move(loaded.settings);
    return true;
}

void NotchViewModel::takeUpSettingsFileWhenItReads() {
    const bool hideDockIcon = m_settings.hideDockIcon;
    if (m_settingsFileUnread && retakeSettingsFile()) {
        applySettings(hideDockIcon);
    }
}

void NotchViewModel::saveSettings() {
    if (auto saved = m_services.settingsStore.save(m_settings); !saved) {
        m_environment.logger->warn("settings: " + saved.error().message, "settings");
    }
}

std::string NotchViewModel::text(std::string_view en, std::string_view tr) const {
    return dovu::dovuText(en, tr, std::nullopt, m_language);
}

void NotchViewModel::after(milliseconds delay, std::function<void()> task) {
    const auto id = ++m_nextFollowUp;
    m_followUpTimers[id] = m_environment.scheduler.schedule(delay, guarded([this, id, task = std::move(task)] {
                                                                const auto keepWhileRunning =
                                                                    std::move(m_followUpTimers[id]);
                                                                m_followUpTimers.erase(id);
                                                                task();
                                                            }));
}

// Lifecycle

void NotchViewModel::start() {
    // Only search lists the sibling apps, and which of them run takes reading every process: not
    // before the start, from which the launches that change it are followed.
    if (!m_appLaunchObserver) {
        m_discoveredDovuApps = m_services.appCatalog.discoverDovuApps(false);
    }
    refreshDisplayGeometry();
    refreshFullscreenStateNow();
    refreshSuiteTelemetry();
    refreshCalendarIfAuthorized(false);

    if (!m_telemetryObserver) {
        m_telemetryObserver =
            m_services.suiteAggregator.observeTelemetryUpdates(guarded([this] { refreshSuiteTelemetry(); }));
    }
    auto& events = m_environment.applicationEvents;
    if (!m_appLaunchObserver) {
        m_appLaunchObserver = events.onApplicationLaunched(guarded([this] { handleCompanionAppStateChanged(); }));
    }
    if (!m_appTerminateObserver) {
        m_appTerminateObserver = events.onApplicationTerminated(guarded([this] { handleCompanionAppStateChanged(); }));
    }
    if (!m_appActivateObserver) {
        m_appActivateObserver = events.onApplicationActivated(guarded([this] { refreshFullscreenStateNow(); }));
    }
    if (!m_fullscreenObserver) {
        m_fullscreenObserver =
            m_environment.fullscreenDetector.observeChanges(guarded([this] { refreshFullscreenStateNow(); }));
    }
    if (!m_calendarObserver) {
        // Told on the calendar server's thread: the refresh runs on the UI thread.
        m_calendarObserver = m_services.calendarService.observeChanges(
            [&queue = m_environment.mainQueue, refresh = std::function<void()>(guarded([this] {
                                                   refreshCalendarIfAuthorized(true);
                                               }))] { queue.post(refresh); });
    }
    if (!m_shelfFolderObserver && m_environment.folderWatcher) {
        m_shelfFolderObserver = m_environment.folderWatcher->watch(m_services.shelfStore.file().parent_path(),
                                                                   guarded([this] { reloadShelfIfChangedOnDisk(); }));
    }
    if (!m_isPolling) {
        m_isPolling = true;
        scheduleNextPollingTick(++m_pollingGeneration);
    }
}

void NotchViewModel::tearDown() {
    m_hoverExpandTimer.reset();
    m_isPolling = false;
    ++m_pollingGeneration;
    m_pollingTimer.reset();
    m_toastTimer.reset();
    m_followUpTimers.clear();
    stopMirrorPreview();
    m_telemetryObserver.reset();
    m_appLaunchObserver.reset();
    m_appTerminateObserver.reset();
    m_appActivateObserver.reset();
    m_fullscreenObserver.reset();
    m_shelfFolderObserver.reset();
    m_calendarObserver.reset();
}

void NotchViewModel::handleSuiteCommand(const dovu::DovuSuiteCommandEnvelope& envelope) {
    m_environment.logger->info("Received suite command " + std::string(envelope.kind.rawValue()) + " from " +
                                   std::string(envelope.sourceApp.rawValue()),
                               "suite-bus");
    if (envelope.kind == dovu::DovuSuiteCommandKind::notchToggleExpanded) {
        toggleIsland();
    }
}

void NotchViewModel::handleCompanionAppStateChanged() {
    m_services.suiteAggregator.invalidateInstalledCache();
    m_services.appCatalog.invalidateCache();
    m_services.audioAppsService.invalidateCache();

    // Most programs that start or quit are no sibling: the views are told only of a change.
    const bool mixerInstalled = m_services.audioAppsService.isDovuMixerInstalled();
    bool changed = mixerInstalled != m_isDovuMixerInstalled;
    m_isDovuMixerInstalled = mixerInstalled;
    if (auto installed = m_services.suiteAggregator.installedCompanionApps(); installed != m_installedSuiteApps) {
        m_installedSuiteApps = std::move(installed);
        changed = true;
    }
    if (auto discovered = m_services.appCatalog.discoverDovuApps(false); discovered != m_discoveredDovuApps) {
        m_discoveredDovuApps = std::move(discovered);
        changed = true;
    }
    if (changed) {
        notifyChanged();
    }
    refreshSuiteTelemetry();
}

void NotchViewModel::handleURLCommand(const NotchURLCommand& command) {
    m_environment.logger->info("Received URL command: " + describe(command), "url");
    switch (command.kind) {
    case NotchURLCommand::Kind::expand:
    case NotchURLCommand::Kind::tab:
        if (command.targetTab) {
            selectTab(*command.targetTab);
        }
        applyStateEvent(Event::expand(false));
        triggerImmediateActiveTabRefresh();
        break;
    case NotchURLCommand::Kind::collapse:
        applyStateEvent(Event::collapse());
        break;
    case NotchURLCommand::Kind::toggle:
        applyStateEvent(Event::clickToggle());
        if (m_visualState == NotchVisualState::expanded) {
            triggerImmediateActiveTabRefresh();
        }
        break;
    case NotchURLCommand::Kind::preferences:
        if (m_onOpenPreferencesRequested) {
            m_onOpenPreferencesRequested();
        }
        break;
    }
}

void NotchViewModel::openCalendarPrivacySettings() {
    if (m_onOpenPreferencesRequested) {
        m_onOpenPreferencesRequested();
    }
}

void NotchViewModel::setLanguage(dovu::DovuLanguage language) {
    if (language == m_language) {
        return;
    }
    m_language = language;
    notifyChanged();
    refreshSuiteTelemetry();
}

// Polling and refreshes

void NotchViewModel::scheduleNextPollingTick(std::uint64_t generation) {
    const auto interval = m_visualState == NotchVisualState::expanded ? expandedPollingInterval : pollingInterval;
    m_pollingTimer = m_environment.scheduler.schedule(interval, guarded([this, generation] {
                                                          if (!m_isPolling || generation != m_pollingGeneration) {
                                                              return;
                                                          }
                                                          performPollingTick(guarded([this, generation] {
                                                              if (m_isPolling && generation == m_pollingGeneration) {
                                                                  scheduleNextPollingTick(generation);
                                                              }
                                                          }));
                                                      }));
}

void NotchViewModel::performPollingTick(std::function<void()> done) {
    if (!m_settings.enabled) {
        if (done) {
            done();
        }
        return;
    }
    const auto tickTime = m_environment.scheduler.now();

    // The meeting test runs on every tick against the wall clock, so a meeting that comes
    // within reach (or ends) changes the peek while the island is collapsed too.
    const bool clockShown = (m_visualState == NotchVisualState::expanded && m_activeTab == NotchTab::mirrorCalendar) ||
                            (m_visualState == NotchVisualState::peek && nextImminentMeeting());
    const bool imminentChanged = imminentMeetingAt(tickTime) != imminentMeetingAt(m_now);
    if (clockShown || imminentChanged) {
        m_now = tickTime;
        notifyChanged();
        updatePeekActivity();
    }

    if (m_isHidden) {
        // A detector that tells its changes needs no asking by the clock.
        if (!m_fullscreenObserver) {
            refreshFullscreenStateNow();
        }
        if (done) {
            done();
        }
        return;
    }

    const bool mediaTabShown = m_visualState == NotchVisualState::expanded && m_activeTab == NotchTab::media;
    const bool playingAndDue =
        m_mediaTrack && m_mediaTrack->isPlaying && (!m_lastMediaPoll || tickTime - *m_lastMediaPoll >= mediaRepollAge);
    if (mediaTabShown || playingAndDue) {
        m_lastMediaPoll = tickTime;
        fetchMediaTrack(guarded([this, tickTime, done] { continuePollingTick(tickTime, done); }));
        return;
    }
    continuePollingTick(tickTime, std::move(done));
}

void NotchViewModel::continuePollingTick(platform::SystemTime tickTime, std::function<void()> done) {
    takeUpSettingsFileWhenItReads();
    refreshSuiteTelemetry();
    refreshCalendarIfAuthorized(false);
    reloadShelfIfChangedOnDisk();
    if (!m_lastShelfPrune || tickTime - *m_lastShelfPrune >= shelfPruneAge) {
        pruneShelfNow();
    }
    if (done) {
        done();
    }
}

void NotchViewModel::refreshSuiteTelemetry() {
    requestSuiteCards();
    const auto generation = ++m_musicReadGeneration;
    m_services.mediaService.fetchDovuMusicNowPlaying(guarded([this, generation](std::optional<NotchMediaTrack> music) {
        if (generation == m_musicReadGeneration) {
            takeDovuMusicTrack(std::move(music));
        }
    }));
    refreshActiveAudioApps();
}

void NotchViewModel::requestSuiteCards() {
    const auto generation = ++m_suiteReadGeneration;
    m_services.suiteAggregator.readLiveCards(
        m_environment.scheduler.now(), m_language, !m_settings.requireCompanionAppsForTelemetry,
        m_settings.pinnedEcosystemApps, guarded([this, generation](std::vector<NotchSuiteCard> cards) {
            // Reads may overlap: only the newest one's answer is published.
            if (generation == m_suiteReadGeneration && cards != m_suiteCards) {
                m_suiteCards = std::move(cards);
                notifyChanged();
                updatePeekActivity();
            }
        }));
}

void NotchViewModel::takeDovuMusicTrack(std::optional<NotchMediaTrack> music) {
    if (music) {
        // A paused music sibling never displaces another player's track.
        const bool replaces = !m_mediaTrack || isFromDovuMusic(m_mediaTrack) || music->isPlaying;
        if (replaces) {
            takeMediaTrack(std::move(music));
        }
    } else if (isFromDovuMusic(m_mediaTrack)) {
        m_mediaTrack.reset();
        notifyChanged();
        updatePeekActivity();
    }
}

void NotchViewModel::refreshCalendarIfAuthorized(bool force) {
    const auto status = m_services.calendarService.authorizationStatus();
    const auto server = m_services.calendarService.serverState();
    auto problem = m_services.calendarService.serverProblem();
    if (status != m_calendarPermission || server != m_calendarServerState || problem != m_calendarServerProblem) {
        m_calendarPermission = status;
        m_calendarServerState = server;
        m_calendarServerProblem = std::move(problem);
        notifyChanged();
    }
    if (force) {
        refreshConnectedCalendars();
    }
    if (status != NotchCalendarPermissionStatus::authorized) {
        ++m_calendarFetchGeneration;
        if (!m_calendarEvents.empty()) {
            m_calendarEvents.clear();
            notifyChanged();
            updatePeekActivity();
        }
        return;
    }
    const auto now = m_environment.scheduler.now();
    if (!force && m_lastCalendarRefresh && now - *m_lastCalendarRefresh < calendarThrottle) {
        return;
    }
    if (!force) {
        refreshConnectedCalendars();
    }
    m_lastCalendarRefresh = now;
    const auto generation = ++m_calendarFetchGeneration;
    m_services.calendarService.fetchUpcomingEvents(
        now, calendarHorizonHours, calendarLimit, m_environment.background, m_environment.mainQueue,
        guarded([this, generation](std::vector<NotchCalendarEvent> events) {
            // A newer fetch, or access withdrawn meanwhile, voids this answer.
            if (generation != m_calendarFetchGeneration ||
                m_calendarPermission != NotchCalendarPermissionStatus::authorized) {
                return;
            }
            if (events != m_calendarEvents) {
                m_calendarEvents = std::move(events);
                notifyChanged();
            }
            updatePeekActivity();
        }));
}

void NotchViewModel::refreshConnectedCalendars() {
    const auto generation = ++m_calendarListGeneration;
    m_services.calendarService.connectedCalendars(
        m_environment.background, m_environment.mainQueue,
        guarded([this, generation](std::vector<platform::CalendarSourceRecord> calendars) {
            if (generation == m_calendarListGeneration && calendars != m_connectedCalendars) {
                m_connectedCalendars = std::move(calendars);
                notifyChanged();
            }
        }));
}

void NotchViewModel::updatePeekActivity() {
    const bool media = m_mediaTrack && m_mediaTrack->isPlaying;
    const bool urgent = std::any_of(m_suiteCards.begin(), m_suiteCards.end(),
                                    [](const NotchSuiteCard& card) { return !card.isStandby && isUrgent(card); });
    const bool meeting = nextImminentMeeting().has_value();
    const bool hasPeek = media || urgent || meeting;
    if (hasPeek != m_stateMachine.hasPeekActivity()) {
        applyStateEvent(Event::peekActivityChanged(hasPeek));
    }
}

bool NotchViewModel::isImminent(const NotchCalendarEvent& event, platform::SystemTime at) const {
    // An event that has ended is never imminent, whatever its start.
    return at < event.endDate && event.startDate - at <= imminentWindow;
}

std::optional<NotchCalendarEvent> NotchViewModel::imminentMeetingAt(platform::SystemTime at) const {
    for (const auto& event : m_calendarEvents) {
        if (isImminent(event, at)) {
            return event;
        }
    }
    return std::nullopt;
}

std::optional<NotchCalendarEvent> NotchViewModel::nextImminentMeeting() const {
    return imminentMeetingAt(m_now);
}

std::optional<std::string> NotchViewModel::primaryPeekHeadline() const {
    for (const auto& card : m_suiteCards) {
        if (isUrgent(card)) {
            return std::string(card.app.rawValue()) + std::string(headlineSeparator) + card.primaryMetric;
        }
    }
    if (m_mediaTrack && m_mediaTrack->isPlaying) {
        return m_mediaTrack->title;
    }
    if (auto meeting = nextImminentMeeting()) {
        return meeting->countdownLabel(m_now, m_language) + std::string(headlineSeparator) + meeting->title;
    }
    if (!m_suiteCards.empty()) {
        return m_suiteCards.front().primaryMetric;
    }
    return std::nullopt;
}

// State events and geometry

void NotchViewModel::applyStateEvent(const Event& event, std::optional<platform::SystemTime> occurredAt) {
    const auto transition = m_stateMachine.send(event);
    if (transition.shouldCancelHoverExpand) {
        m_hoverExpandTimer.reset();
    }
    if (transition.shouldScheduleHoverExpand) {
        scheduleHoverExpand(occurredAt);
    }
    const bool shown = transition.newState == NotchVisualState::expanded && !transition.isHidden;
    if (!shown || m_activeTab != NotchTab::mirrorCalendar) {
        stopMirrorPreview();
        if (!shown && m_isSearchActive) {
            m_isSearchActive = false;
            m_searchQuery.clear();
        }
    }
    syncPublishedState();
    if (m_onStateOrGeometryChanged) {
        m_onStateOrGeometryChanged();
    }
}

void NotchViewModel::scheduleHoverExpand(std::optional<platform::SystemTime> since) {
    m_hoverExpandTimer.reset();
    const milliseconds fullDelay(m_settings.hoverDelayMs);
    const auto waited =
        since ? std::chrono::duration_cast<milliseconds>(m_environment.scheduler.now() - *since) : milliseconds(0);
    const milliseconds delay = std::clamp(fullDelay - waited, milliseconds(0), fullDelay);
    m_hoverExpandTimer =
        m_environment.scheduler.schedule(delay, guarded([this] {
                                             if (m_isPointerInsideIsland && !m_isPointerInsideIsland()) {
                                                 applyStateEvent(Event::hoverExited());
                                                 return;
                                             }
                                             applyStateEvent(Event::hoverDelayElapsed());
                                             if (m_visualState == NotchVisualState::expanded) {
                                                 triggerImmediateActiveTabRefresh();
                                             }
                                         }));
}

void NotchViewModel::syncPublishedState() {
    const bool noScreen = !targetScreen();
    m_visualState = m_stateMachine.visualState();
    m_isPinnedOpen = m_stateMachine.isPinnedOpen();
    m_isHidden =
        noScreen || !m_stateMachine.enabled() ||
        (m_stateMachine.isFullscreenActive() && m_stateMachine.hideInFullscreen() && !m_stateMachine.isDragHovering());
    notifyChanged();
}

void NotchViewModel::toggleIsland() {
    applyStateEvent(Event::clickToggle());
    if (m_visualState == NotchVisualState::expanded) {
        triggerImmediateActiveTabRefresh();
    }
}

void NotchViewModel::openSearch() {
    if (m_visualState != NotchVisualState::expanded) {
        selectTab(NotchTab::suite);
        applyStateEvent(Event::expand(false));
        triggerImmediateActiveTabRefresh();
    }
    if (!m_isSearchActive) {
        m_isSearchActive = true;
        notifyChanged();
    }
    if (m_onSearchFocusRequested) {
        m_onSearchFocusRequested();
    }
}

void NotchViewModel::refreshDisplayGeometry() {
    const auto screen = targetScreen();
    if (!screen) {
        m_isHidden = true;
        stopMirrorPreview();
        notifyChanged();
        if (m_onStateOrGeometryChanged) {
            m_onStateOrGeometryChanged();
        }
        return;
    }
    if (auto geometry = NotchGeometryCalculator::calculate(screenInput(*screen), m_settings); geometry != m_geometry) {
        m_geometry = geometry;
    }
    syncPublishedState();
    if (m_onStateOrGeometryChanged) {
        m_onStateOrGeometryChanged();
    }
}

void NotchViewModel::refreshFullscreenStateNow() {
    if (!m_settings.enabled) {
        return;
    }
    if (m_settings.hideInFullscreen) {
        if (const auto screen = targetScreen()) {
            const bool active = m_environment.fullscreenDetector.hasFullscreenWindow(*screen);
            if (active != m_stateMachine.isFullscreenActive()) {
                applyStateEvent(Event::fullscreenChanged(active));
            }
            return;
        }
    }
    if (m_stateMachine.isFullscreenActive()) {
        applyStateEvent(Event::fullscreenChanged(false));
    }
}

std::optional<platform::ui::ScreenDescription> NotchViewModel::targetScreen() const {
    const auto screens = m_environment.screens.screens();
    for (const auto& screen : screens) {
        if (NotchGeometryCalculator::hasHardwareNotch(screenInput(screen))) {
            return screen;
        }
    }
    if (!m_settings.showOnNonNotchScreens || screens.empty()) {
        return std::nullopt;
    }
    return screens.front();
}

NotchDisplayGeometry
NotchViewModel::resolveInitialGeometry(const NotchSettings& settings,
                                       const std::vector<platform::ui::ScreenDescription>& screens) {
    for (const auto& screen : screens) {
        if (NotchGeometryCalculator::hasHardwareNotch(screenInput(screen))) {
            return NotchGeometryCalculator::calculate(screenInput(screen), settings);
        }
    }
    if (settings.showOnNonNotchScreens && !screens.empty()) {
        return NotchGeometryCalculator::calculate(screenInput(screens.front()), settings);
    }
    // A stand-in laptop screen keeps the geometry valid until a screen is found.
    const NotchScreenInput placeholder({0, 0, 1512, 982}, {0, 38, 1512, 944}, std::nullopt, std::nullopt, 0);
    return NotchGeometryCalculator::calculate(placeholder, settings);
}

NotchScreenInput NotchViewModel::screenInput(const platform::ui::ScreenDescription& screen) {
    return NotchScreenInput(screen.frame, screen.visibleFrame, screen.auxiliaryTopLeft, screen.auxiliaryTopRight,
                            screen.safeAreaTop);
}

// Media, music and audio apps

void NotchViewModel::refreshMedia(std::function<void()> done) {
    if (!m_settings.enabled) {
        if (done) {
            done();
        }
        return;
    }
    refreshActiveAudioApps();
    fetchMediaTrack(std::move(done));
}

void NotchViewModel::fetchMediaTrack(std::function<void()> done) {
    const auto generation = ++m_mediaRefreshGeneration;
    m_services.mediaService.fetchNowPlaying(
        guarded([this, generation, done = std::move(done)](std::optional<NotchMediaTrack> track) {
            // Refreshes may overlap: only the newest one's answer is published.
            if (generation == m_mediaRefreshGeneration) {
                takeMediaTrack(std::move(track));
            }
            if (done) {
                done();
            }
        }));
}

void NotchViewModel::takeMediaTrack(std::optional<NotchMediaTrack> track) {
    // A playing track read again where its position had run on to shows as it did: the views
    // count its time on by themselves, so nothing is published.
    const bool showsAsBefore = track && m_mediaTrack ? track->continues(*m_mediaTrack) : track == m_mediaTrack;
    m_mediaTrack = std::move(track);
    if (!showsAsBefore) {
        notifyChanged();
        updatePeekActivity();
    }
}

void NotchViewModel::performMediaAction(NotchMediaAction action) {
    std::optional<std::string> source;
    if (m_mediaTrack) {
        source = m_mediaTrack->sourceApp;
    }
    std::optional<NotchMediaTrack> beforeFlip;
    std::optional<NotchMediaTrack> flipped;
    if (action == NotchMediaAction::playPause && isFromDovuMusic(m_mediaTrack)) {
        beforeFlip = m_mediaTrack;
        m_mediaTrack->isPlaying = !m_mediaTrack->isPlaying;
        flipped = m_mediaTrack;
        notifyChanged();
        updatePeekActivity();
    }
    m_services.mediaService.perform(
        action, source, guarded([this, beforeFlip, flipped](bool handedOver) {
            if (handedOver) {
                after(commandSettleDelay, [this] { refreshMedia(guarded([this] { refreshSuiteTelemetry(); })); });
                return;
            }
            // The flip is undone unless a newer answer has replaced the track meanwhile.
            if (beforeFlip && m_mediaTrack == flipped) {
                m_mediaTrack = beforeFlip;
                notifyChanged();
                updatePeekActivity();
            }
            showToast(
                text("Open DovuMusic, Spotify or another music player first",
                     "\u00D6nce DovuMusic, Spotify veya ba\u015Fka bir m\u00FCzik \u00E7alar\u0131 a\u00E7\u0131n"),
                true);
        }));
}

void NotchViewModel::setDovuMusicVolume(double volume) {
    const double clamped = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
    if (isFromDovuMusic(m_mediaTrack)) {
        m_mediaTrack->volume = clamped;
        notifyChanged();
    }
    m_services.mediaService.setDovuMusicVolume(clamped);
}

void NotchViewModel::sendDovuMusicCommand(dovu::DovuSuiteCommandKind kind) {
    if (m_services.mediaService.sendDovuMusicCommand(kind)) {
        after(commandSettleDelay, [this] {
            refreshSuiteTelemetry();
            refreshMedia();
        });
    }
}

void NotchViewModel::refreshActiveAudioApps() {
    // Not gated on the mixer app: without it the sound server's streams are listed and muted.
    const auto generation = ++m_audioReadGeneration;
    m_services.audioAppsService.fetchActiveAudioApps(
        m_environment.scheduler.now(), std::nullopt, true,
        guarded([this, generation](std::vector<NotchActiveAudioApp> apps) {
            // A list asked for before the newest request, or before an optimistic change, is stale.
            if (generation != m_audioReadGeneration) {
                return;
            }
            const auto now = m_environment.scheduler.now();
            const bool fromMixer = std::any_of(apps.begin(), apps.end(),
                                               [](const NotchActiveAudioApp& app) { return app.isManagedByMixer; });
            // A list that did not come from the mixer must not overwrite a fresh optimistic change.
            if (m_pendingAudioMuteOverrideUntil && now < *m_pendingAudioMuteOverrideUntil && !fromMixer) {
                return;
            }
            if (fromMixer) {
                m_pendingAudioMuteOverrideUntil.reset();
            }
            if (apps != m_activeAudioApps) {
                m_activeAudioApps = std::move(apps);
                notifyChanged();
            }
        }));
}

void NotchViewModel::toggleMuteAudioApp(const NotchActiveAudioApp& app) {
    const bool wasMuted = app.isMuted;
    m_pendingAudioMuteOverrideUntil = m_environment.scheduler.now() + muteOverrideWindow;
    ++m_audioReadGeneration;
    const auto shown = std::find_if(m_activeAudioApps.begin(), m_activeAudioApps.end(),
                                    [&](const NotchActiveAudioApp& candidate) { return candidate.id == app.id; });
    if (shown != m_activeAudioApps.end()) {
        shown->isMuted = !wasMuted;
        shown->isManagedByMixer = true;
        notifyChanged();
    }
    const auto name = app.shortDisplayName();
    if (!m_services.audioAppsService.toggleMute(app)) {
        m_pendingAudioMuteOverrideUntil.reset();
        if (app.isManagedByMixer && !m_services.audioAppsService.isDovuMixerInstalled()) {
            showToast(text("DovuMixer is not installed", "DovuMixer kurulu de\u011Fil"), true);
        } else if (wasMuted) {
            // The command missed its target (the app's sound is gone, or the mixer refused).
            showToast(text("Could not unmute " + name, name + " sesi a\u00E7\u0131lamad\u0131"), true);
        } else {
            showToast(text("Could not mute " + name, name + " susturulamad\u0131"), true);
        }
        return;
    }
    if (wasMuted) {
        showToast(text("Unmuted " + name, name + " sesi a\u00E7\u0131ld\u0131"), false);
    } else {
        showToast(text("Muted " + name, name + " susturuldu"), false);
    }
}

void NotchViewModel::muteAllActiveAudioApps() {
    const auto targets =
        std::count_if(m_activeAudioApps.begin(), m_activeAudioApps.end(),
                      [](const NotchActiveAudioApp& app) { return app.isPlayingAudio && !app.isMuted; });
    if (targets == 0) {
        return;
    }
    m_pendingAudioMuteOverrideUntil = m_environment.scheduler.now() + muteOverrideWindow;
    ++m_audioReadGeneration;
    for (auto& app : m_activeAudioApps) {
        if (app.isPlayingAudio) {
            app.isMuted = true;
            app.isManagedByMixer = true;
        }
    }
    notifyChanged();
    if (!m_services.audioAppsService.muteAllActive()) {
        m_pendingAudioMuteOverrideUntil.reset();
        return;
    }
    const auto count = std::to_string(targets);
    showToast(text("Muted " + count + " active app(s)", count + " aktif ses susturuldu"), false);
}

void NotchViewModel::unmuteAllAudioApps() {
    const auto targets = std::count_if(m_activeAudioApps.begin(), m_activeAudioApps.end(),
                                       [](const NotchActiveAudioApp& app) { return app.isMuted; });
    if (targets == 0) {
        return;
    }
    m_pendingAudioMuteOverrideUntil = m_environment.scheduler.now() + muteOverrideWindow;
    ++m_audioReadGeneration;
    for (auto& app : m_activeAudioApps) {
        app.isMuted = false;
        app.isManagedByMixer = true;
    }
    notifyChanged();
    if (!m_services.audioAppsService.unmuteAll()) {
        m_pendingAudioMuteOverrideUntil.reset();
        return;
    }
    const auto count = std::to_string(targets);
    showToast(text("Restored audio for " + count + " app(s)", count + " uygulaman\u0131n sesi a\u00E7\u0131ld\u0131"),
              false);
}

void NotchViewModel::showToast(std::string message, bool isError) {
    m_toastMessage = std::move(message);
    m_toastIsError = isError;
    m_toastTimer = m_environment.scheduler.schedule(toastDuration, guarded([this] {
                                                        m_toastMessage.reset();
                                                        notifyChanged();
                                                    }));
    notifyChanged();
}

// Tabs, search and launching

void NotchViewModel::selectTab(NotchTab tab) {
    if (tab == m_activeTab) {
        return;
    }
    takeUpSettingsFileWhenItReads();
    m_activeTab = tab;
    m_settings.activeTab = tab;
    saveSettings();
    notifyChanged();
    if (tab != NotchTab::mirrorCalendar) {
        stopMirrorPreview();
    }
    triggerImmediateActiveTabRefresh();
}

void NotchViewModel::triggerImmediateActiveTabRefresh() {
    refreshActiveAudioApps();
    switch (m_activeTab) {
    case NotchTab::suite:
        refreshSuiteTelemetry();
        break;
    case NotchTab::media:
        refreshMedia();
        break;
    case NotchTab::shelf:
        pruneShelfNow();
        break;
    case NotchTab::mirrorCalendar:
        m_now = m_environment.scheduler.now();
        notifyChanged();
        m_services.calendarService.activate();
        refreshCalendarIfAuthorized(true);
        m_cameraMirror.refreshPermissionState();
        break;
    }
}

void NotchViewModel::toggleSearch() {
    if (m_isSearchActive) {
        endSearch();
    } else {
        openSearch();
    }
}

void NotchViewModel::setSearchQuery(std::string query) {
    if (query != m_searchQuery) {
        m_searchQuery = std::move(query);
        notifyChanged();
    }
}

void NotchViewModel::endSearch() {
    if (m_isSearchActive || !m_searchQuery.empty()) {
        m_isSearchActive = false;
        m_searchQuery.clear();
        notifyChanged();
    }
}

void NotchViewModel::launchTopSearchResult() {
    const auto results = NotchAppCatalogService::filter(m_discoveredDovuApps, m_searchQuery);
    if (!results.empty()) {
        launchDiscoveredApp(results.front());
    }
}

void NotchViewModel::launchDiscoveredApp(const DiscoveredDovuApp& app) {
    if (!m_services.appCatalog.launch(app)) {
        showToast(text("Could not open " + app.name, app.name + " a\u00E7\u0131lamad\u0131"), true);
        return;
    }
    endSearch();
    if (!m_isPinnedOpen) {
        applyStateEvent(Event::collapse());
    }
}

void NotchViewModel::rescanInstalledApps() {
    m_services.suiteAggregator.invalidateInstalledCache();
    m_services.appCatalog.invalidateCache();
    m_installedSuiteApps = m_services.suiteAggregator.installedCompanionApps();
    m_discoveredDovuApps = m_services.appCatalog.discoverDovuApps(true);
    notifyChanged();
}

std::optional<platform::ui::Bitmap> NotchViewModel::appIcon(const DiscoveredDovuApp& app) {
    const auto key = app.appURL.string();
    if (const auto cached = m_iconCache.find(key); cached != m_iconCache.end()) {
        return cached->second;
    }
    if (!m_environment.icons) {
        return std::nullopt;
    }
    auto icon = m_environment.icons->iconForFile(app.appURL, {appIconSize, appIconSize});
    if (icon) {
        m_iconCache.emplace(key, *icon);
    }
    return icon;
}

std::optional<platform::ui::Bitmap> NotchViewModel::audioAppIcon(const NotchActiveAudioApp& app) {
    // A bundle's icon by its identifier; a program the sound server found by its icon name.
    const bool byBundle = !app.bundleID.empty();
    if (!m_environment.icons || (!byBundle && app.iconName.empty())) {
        return std::nullopt;
    }
    const auto key = byBundle ? "bundle:" + app.bundleID : "icon:" + app.iconName;
    if (const auto cached = m_iconCache.find(key); cached != m_iconCache.end()) {
        return cached->second;
    }
    const platform::Size size{audioAppIconSize, audioAppIconSize};
    std::optional<platform::ui::Bitmap> icon;
    if (byBundle) {
        if (const auto path = m_environment.icons->applicationPath(app.bundleID)) {
            icon = m_environment.icons->iconForFile(*path, size);
        }
    }
    if (!icon && !app.iconName.empty()) {
        icon = m_environment.icons->iconNamed(app.iconName, size);
    }
    if (icon) {
        m_iconCache.emplace(key, *icon);
    }
    return icon;
}

std::optional<platform::ui::Bitmap> NotchViewModel::shelfItemIcon(const NotchShelfItem& item) {
    const auto path = item.path();
    if (!path || !m_environment.icons) {
        return std::nullopt;
    }
    const auto key = "file:" + path->string();
    if (const auto cached = m_iconCache.find(key); cached != m_iconCache.end()) {
        return cached->second;
    }
    auto icon = m_environment.icons->iconForFile(*path, {shelfIconSize, shelfIconSize});
    if (icon) {
        m_iconCache.emplace(key, *icon);
    }
    return icon;
}

// Shelf

void NotchViewModel::publishShelf(std::vector<NotchShelfItem> items) {
    m_shelfFileStamp = shelfFileStamp();
    if (items != m_shelfItems) {
        m_shelfItems = std::move(items);
        notifyChanged();
    }
}

void NotchViewModel::addShelfURLs(const std::vector<std::string>& urls) {
    std::vector<std::string> fileURLs;
    std::copy_if(urls.begin(), urls.end(), std::back_inserter(fileURLs),
                 [](const std::string& url) { return platform::FileUrl::toPath(url).has_value(); });
    if (fileURLs.empty()) {
        return;
    }
    auto added = m_services.shelfStore.add(fileURLs, m_environment.scheduler.now());
    if (!added) {
        m_environment.logger->warn("shelf: " + added.error().message, "shelf");
    }
    publishShelf(m_services.shelfStore.items());
    updatePeekActivity();
    const auto count = std::to_string(fileURLs.size());
    showToast(text("Added " + count + " item(s) to Shelf", "Rafa " + count + " \u00F6\u011Fe eklendi"), false);
}

void NotchViewModel::pickFilesForShelf() {
    if (!m_environment.filePicker) {
        return;
    }
    m_environment.filePicker->pickFilesAndFolders(
        text("Add to Shelf", "Rafa Ekle"), guarded([this](std::vector<std::string> urls) { addShelfURLs(urls); }));
}

void NotchViewModel::clearShelf() {
    if (auto cleared = m_services.shelfStore.clearAll(); !cleared) {
        m_environment.logger->warn("shelf: " + cleared.error().message, "shelf");
    }
    publishShelf({});
    updatePeekActivity();
    showToast(text("Shelf cleared", "Raf temizlendi"), false);
}

void NotchViewModel::copyShelfItem(const NotchShelfItem& item) {
    if (m_services.shelfStore.copyToClipboard(std::vector<NotchShelfItem>{item}) < 1) {
        pruneShelfNow();
        showToast(text("File no longer exists on disk", "Dosya art\u0131k diskte bulunamad\u0131"), true);
        return;
    }
    showToast(text("Copied " + item.fileName, item.fileName + " kopyaland\u0131"), false);
}

void NotchViewModel::copyAllShelfItems() {
    const auto copied = m_services.shelfStore.copyToClipboard(std::nullopt);
    if (copied < 1) {
        return;
    }
    const auto count = std::to_string(copied);
    showToast(text("Copied " + count + " file(s) to clipboard", count + " dosya panoya kopyaland\u0131"), false);
}

void NotchViewModel::removeShelfItem(const NotchShelfItem& item) {
    const auto removed = m_services.shelfStore.remove(item.id);
    if (!removed) {
        m_environment.logger->warn("shelf: " + removed.error().message, "shelf");
    }
    auto items = m_services.shelfStore.items();
    if (items != m_shelfItems) {
        publishShelf(std::move(items));
        updatePeekActivity();
    }
}

void NotchViewModel::revealShelfItem(const NotchShelfItem& item) {
    m_services.shelfStore.reveal(item);
}

void NotchViewModel::pruneShelfNow() {
    const auto now = m_environment.scheduler.now();
    const auto pruned = m_services.shelfStore.prune(now, m_settings.shelfTTLHours, true);
    if (!pruned) {
        m_environment.logger->warn("shelf: " + pruned.error().message, "shelf");
    }
    auto items = m_services.shelfStore.items();
    if (items != m_shelfItems) {
        publishShelf(std::move(items));
        updatePeekActivity();
    }
    m_lastShelfPrune = now;
}

void NotchViewModel::createShelfZipArchive() {
    if (m_shelfItems.empty() || m_isArchivingShelf) {
        return;
    }
    m_isArchivingShelf = true;
    notifyChanged();
    m_services.shelfStore.createZipArchive(
        m_shelfItems, m_environment.shelfArchiveDirectory, m_environment.background, m_environment.mainQueue,
        guarded([this](platform::Result<std::filesystem::path, NotchShelfArchiveError> archive) {
            m_isArchivingShelf = false;
            if (archive) {
                if (m_environment.revealer) {
                    m_environment.revealer->reveal(*archive);
                }
                const auto name = archive->filename().string();
                showToast(text("ZIP created: " + name, "ZIP olu\u015Fturuldu: " + name), false);
            } else {
                showToast(archive.error().description(), true);
            }
        }));
}

std::optional<NotchViewModel::FileStamp> NotchViewModel::shelfFileStamp() const {
    struct stat info {};
    if (::stat(m_services.shelfStore.file().c_str(), &info) != 0) {
        return std::nullopt;
    }
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return FileStamp{static_cast<std::uint64_t>(info.st_ino), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim),
                     static_cast<std::int64_t>(info.st_size)};
}

void NotchViewModel::reloadShelfIfChangedOnDisk() {
    const auto stamp = shelfFileStamp();
    if (stamp == m_shelfFileStamp) {
        return;
    }
    m_shelfFileStamp = stamp;
    auto items = m_services.shelfStore.reload();
    if (items != m_shelfItems) {
        m_shelfItems = std::move(items);
        notifyChanged();
        updatePeekActivity();
    }
}

// Suite cards, calendar and mirror

bool NotchViewModel::launchSuiteAppReporting(dovu::DovuSuiteApp app) {
    if (m_services.suiteAggregator.launch(app)) {
        return true;
    }
    const std::string raw(app.rawValue());
    showToast(text("Could not open " + raw, raw + " a\u00E7\u0131lamad\u0131"), true);
    return false;
}

void NotchViewModel::launchSuiteApp(dovu::DovuSuiteApp app) {
    launchSuiteAppReporting(app);
}

void NotchViewModel::triggerSuiteCardAction(const NotchSuiteCard& card) {
    const std::string raw(card.app.rawValue());
    if (card.isStandby) {
        // A launch that failed keeps its error toast.
        if (launchSuiteAppReporting(card.app)) {
            showToast(text("Starting " + raw + "\u2026", raw + " ba\u015Flat\u0131l\u0131yor\u2026"), false);
        }
        return;
    }
    if (!m_services.suiteAggregator.executeQuickAction(card)) {
        showToast(text(raw + " is not installed", raw + " kurulu de\u011Fil"), true);
        return;
    }
    std::string label = raw;
    if (card.quickAction) {
        label = m_language == dovu::DovuLanguage::tr ? card.quickAction->labelTR : card.quickAction->labelEN;
    }
    showToast(text("Sent " + label + " to " + raw, raw + " i\u00E7in " + label + " g\u00F6nderildi"), false);
}

void NotchViewModel::requestCalendarAccess() {
    auto& calendar = m_services.calendarService;
    auto& mainQueue = m_environment.mainQueue;
    auto answered = guarded([this](NotchCalendarPermissionStatus status) {
        if (status != m_calendarPermission) {
            m_calendarPermission = status;
            notifyChanged();
        }
        if (status == NotchCalendarPermissionStatus::authorized) {
            refreshCalendarIfAuthorized(true);
        } else if (status == NotchCalendarPermissionStatus::notDetermined) {
            // Nothing to connect on the desktop: the user names calendar files instead.
            refreshCalendarIfAuthorized(true);
            pickCalendarSources();
        }
    });
    m_environment.background.post([&calendar, &mainQueue, answered]() mutable {
        const auto status = calendar.requestAccess();
        mainQueue.post([answered, status]() mutable { answered(status); });
    });
}

void NotchViewModel::pickCalendarSources() {
    if (!m_environment.filePicker) {
        return;
    }
    m_environment.filePicker->pickCalendarSources(
        text("Connect Calendar Files", "Takvim Dosyalarını Bağla"),
        guarded([this](std::vector<std::filesystem::path> sources) { addCalendarSources(sources); }));
}

void NotchViewModel::addCalendarSources(const std::vector<std::filesystem::path>& sources) {
    updateSettings([&sources](NotchSettings& settings) {
        for (const auto& source : sources) {
            const std::string path = source.lexically_normal().string();
            auto& added = settings.calendarSources;
            if (source.is_absolute() && std::find(added.begin(), added.end(), path) == added.end()) {
                added.push_back(path);
            }
        }
    });
}

void NotchViewModel::removeCalendarSource(const std::filesystem::path& source) {
    updateSettings([&source](NotchSettings& settings) {
        std::erase_if(settings.calendarSources,
                      [&source](const std::string& entry) { return calendarSourcePath(entry) == source; });
    });
}

std::vector<std::filesystem::path> NotchViewModel::calendarSourcePaths(const NotchSettings& settings) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : settings.calendarSources) {
        if (auto path = calendarSourcePath(entry)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

void NotchViewModel::stopMirrorPreview() {
    const auto camera = m_cameraMirror.cameraState();
    const bool cameraBusy = camera == NotchCameraState::running || camera == NotchCameraState::requestingPermission;
    if (m_isMirrorPreviewActive) {
        m_isMirrorPreviewActive = false;
        notifyChanged();
    } else if (!cameraBusy) {
        return; // nothing to stop: the session is left alone on every state event
    }
    m_cameraMirror.stopPreview();
}

void NotchViewModel::toggleMirrorPreview() {
    if (!m_settings.mirrorEnabled) {
        showToast(text("Mirror is disabled in Preferences", "Ayna Ayarlar'da kapal\u0131"), true);
        return;
    }
    if (m_isMirrorPreviewActive) {
        stopMirrorPreview();
        return;
    }
    if (m_visualState == NotchVisualState::expanded && m_activeTab == NotchTab::mirrorCalendar) {
        m_isMirrorPreviewActive = true;
        notifyChanged();
        m_cameraMirror.startPreview();
    }
}

// Settings

void NotchViewModel::updateSettings(const std::function<void(NotchSettings&)>& mutation) {
    const bool hideDockIcon = m_settings.hideDockIcon;
    if (m_settingsFileUnread) {
        retakeSettingsFile();
    }
    mutation(m_settings);
    saveSettings();
    applySettings(hideDockIcon);
}

void NotchViewModel::applySettings(bool previousHideDockIcon) {
    notifyChanged();
    if (!m_settings.mirrorEnabled) {
        stopMirrorPreview();
    }
    applyStateEvent(
        Event::settingsUpdated(m_settings.enabled, m_settings.autoExpandOnHover, m_settings.hideInFullscreen));
    if (m_settings.hideDockIcon != previousHideDockIcon && m_onHideDockIconChanged) {
        m_onHideDockIconChanged(m_settings.hideDockIcon);
    }
    refreshDisplayGeometry();
    refreshSuiteTelemetry();
    if (m_settings.calendarSources != m_calendarSourcesInService) {
        m_calendarSourcesInService = m_settings.calendarSources;
        m_services.calendarService.setAddedSources(calendarSourcePaths(m_settings));
        refreshCalendarIfAuthorized(true);
    }
}

void NotchViewModel::togglePinnedEcosystemApp(dovu::DovuSuiteApp app) {
    updateSettings([app](NotchSettings& settings) {
        auto& pinned = settings.pinnedEcosystemApps;
        if (auto found = std::find(pinned.begin(), pinned.end(), app); found != pinned.end()) {
            pinned.erase(found);
        } else {
            pinned.push_back(app);
        }
    });
}

} // namespace notch
