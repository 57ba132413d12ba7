#pragma once

#include "DovuNotchApp/Controllers/NotchCameraMirrorController.hpp"
#include "DovuNotchCore/Models/NotchCalendarEvent.hpp"
#include "DovuNotchCore/Models/NotchMediaTrack.hpp"
#include "DovuNotchCore/Models/NotchSettings.hpp"
#include "DovuNotchCore/Models/NotchShelfItem.hpp"
#include "DovuNotchCore/Models/NotchSuiteCard.hpp"
#include "DovuNotchCore/Models/NotchTab.hpp"
#include "DovuNotchCore/Services/DiscoveredDovuApp.hpp"
#include "DovuNotchCore/Services/NotchActiveAudioApp.hpp"
#include "DovuNotchCore/Services/NotchMediaAction.hpp"
#include "Platform/Core/Calendar/CalendarStore.hpp"
#include "Platform/Core/Time/IsoDate.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuSuiteCommandKind.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace notch {

// The view-model operations the tabs' controls run. An unset operation does nothing.
struct NotchTabActions {
    std::function<void(NotchMediaAction)> performMediaAction;
    std::function<void()> refreshMedia;
    std::function<void(double)> setDovuMusicVolume;
    std::function<void(const NotchActiveAudioApp&)> toggleMuteAudioApp;
    std::function<void()> muteAllActiveAudioApps;
    std::function<void()> unmuteAllAudioApps;
    std::function<void(dovu::DovuSuiteApp)> launchSuiteApp;

    std::function<void()> pickFilesForShelf;
    std::function<void()> copyAllShelfItems;
    std::function<void()> createShelfZipArchive;
    std::function<void()> clearShelf;
    std::function<void(const NotchShelfItem&)> copyShelfItem;
    std::function<void(const NotchShelfItem&)> revealShelfItem;
    std::function<void(const NotchShelfItem&)> removeShelfItem;
    // Starts dragging the staged file out of the island; the host ignores it while a drag runs.
    std::function<void(const NotchShelfItem&)> dragShelfItemOut;

    std::function<void(const NotchSuiteCard&)> triggerSuiteCardAction;
    std::function<void(dovu::DovuSuiteCommandKind)> sendDovuMusicCommand;
    std::function<void()> openSearch;
    std::function<void(const DiscoveredDovuApp&)> launchDiscoveredApp;

    // Reads the permission and fetches the events at once, past the fetch throttle.
    std::function<void()> refreshCalendar;
    std::function<void()> requestCalendarAccess;
    std::function<void()> openCalendarPrivacySettings;
    // Hands a meeting's link to the desktop (web links only), then collapses the island.
    std::function<void(const std::string&)> openMeetingLink;
    std::function<void()> toggleMirrorPreview;
    std::function<void()> stopMirrorPreview;
    std::function<void()> openCameraPrivacySettings;
};

template <typename Operation, typename... Arguments>
void runTabAction(const Operation& operation, Arguments&&... arguments) {
    if (operation) {
        operation(std::forward<Arguments>(arguments)...);
    }
}

// What the tabs read of the view model, taken afresh for every rebuild, and the operations
// they call. The tabs keep nothing else.
struct NotchTabModel {
    NotchSettings settings;
    dovu::DovuLanguage language = dovu::DovuLanguage::en;
    bool isWide = true;
    // The island sits over a camera notch (else it floats as a pill).
    bool isNotchDisplay = false;

    std::optional<NotchMediaTrack> mediaTrack;
    // The wall clock a playing track's time runs on while shown; none shows it where it was read.
    std::function<platform::SystemTime()> clock;
    bool isDovuMixerInstalled = false;
    // From the mixer app's record, or from the sound server's streams, which need no mixer app.
    std::vector<NotchActiveAudioApp> activeAudioApps;

    std::vector<NotchShelfItem> shelfItems;
    bool isArchivingShelf = false;

    std::vector<NotchSuiteCard> suiteCards;
    std::vector<DiscoveredDovuApp> discoveredDovuApps;

    std::vector<NotchCalendarEvent> calendarEvents;
    NotchCalendarPermissionStatus calendarPermission = NotchCalendarPermissionStatus::notDetermined;
    platform::CalendarServerState calendarServerState = platform::CalendarServerState::absent;
    std::string calendarServerProblem;
    platform::SystemTime now;
    bool isMirrorPreviewActive = false;
    NotchCameraState cameraState = NotchCameraState::off;
    // Builds the live camera picture; none draws the dark preview ground alone.
    std::function<platform::ui::View()> cameraPreview;

    // Icons as the view model caches them; none shows the views' placeholder symbols.
    std::function<std::optional<platform::ui::Bitmap>(const NotchActiveAudioApp&)> audioAppIcon;
    std::function<std::optional<platform::ui::Bitmap>(const DiscoveredDovuApp&)> appIcon;
    std::function<std::optional<platform::ui::Bitmap>(const NotchShelfItem&)> fileIcon;

    std::shared_ptr<const NotchTabActions> actions = std::make_shared<NotchTabActions>();

    bool isStandardDensity() const { return settings.densityMode == NotchDensityMode::standard; }
    // The mixer app mutes the listed apps (rather than the sound server).
    bool audioGoesThroughMixer() const;
    std::string text(std::string_view en, std::string_view tr) const;
};

} // namespace notch
