#pragma once

#include "DovuNotchCore/Models/NotchCalendarEvent.hpp"
#include "DovuNotchCore/Models/NotchDisplayGeometry.hpp"
#include "DovuNotchCore/Models/NotchSettings.hpp"
#include "DovuNotchCore/Models/NotchShelfItem.hpp"
#include "DovuNotchCore/Models/NotchVisualState.hpp"
#include "DovuNotchCore/Services/DiscoveredDovuApp.hpp"
#include "Platform/Core/Calendar/CalendarStore.hpp"
#include "Platform/Core/HotKeys/DesktopHotKeyChooser.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Views/View.hpp"
#include "Platform/UI/Windowing/DesktopWindows.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace notch {

// Everything the studio's controls do; each is bound to the view model (or a recorder in tests).
struct NotchStudioActions {
    std::function<void()> toggleIsland;
    std::function<void()> expandIsland;
    std::function<void(dovu::DovuLanguage)> selectLanguage;
    // Applied and saved at once.
    std::function<void(const std::function<void(NotchSettings&)>&)> updateSettings;
    // Slider steps: coalesced while a drag goes on.
    std::function<void(double)> setExpandedWidth;
    std::function<void(std::int64_t)> setHoverDelayMs;
    std::function<void()> refreshDisplayGeometry;
    std::function<void(const std::string&)> copyText;
    std::function<void(dovu::DovuSuiteApp)> togglePinnedEcosystemApp;
    std::function<void()> rescanInstalledApps;
    std::function<void(const DiscoveredDovuApp&)> launchDiscoveredApp;
    std::function<void()> pruneShelfNow;
    std::function<void()> clearShelf;
    std::function<void()> requestCalendarAccess;
    // Opens the chooser of .ics files and vdir folders; the chosen ones are added.
    std::function<void()> addCalendarSources;
    std::function<void(const std::filesystem::path&)> removeCalendarSource;
    // None when the calendar layer has nothing to open: the button is left out.
    std::function<void()> openCalendarSettings;
    // Hands a web address to the desktop's browser.
    std::function<void(const std::string&)> openURL;
};

// What the studio shows, read from the view model at one moment.
struct NotchStudioModel {
    NotchSettings settings;
    dovu::DovuLanguage language = dovu::DovuLanguage::en;
    NotchDisplayGeometry geometry;
    NotchVisualState visualState = NotchVisualState::collapsed;
    std::vector<dovu::DovuSuiteApp> installedSuiteApps;
    std::vector<DiscoveredDovuApp> discoveredDovuApps;
    std::size_t shelfItemCount = 0;
    NotchCalendarPermissionStatus calendarPermission = NotchCalendarPermissionStatus::notDetermined;
    std::vector<platform::CalendarSourceRecord> calendarSources;
    platform::CalendarServerState calendarServerState = platform::CalendarServerState::absent;
    std::string calendarServerProblem;
    dovu::DovuAppVersion version{"1.0.0", "100"};
    // How the hot key reaches the app on this desktop.
    platform::HotKeyRoute hotKeyRoute;
    // Who tells the app of other programs' full-screen windows on this desktop.
    platform::ui::FullScreenSource fullScreenSource = platform::ui::FullScreenSource::xServer;
    dovu::DovuProductPalette palette = dovu::DovuProductPalette::deepAbyss;

    std::function<bool(dovu::DovuSuiteApp)> isSuiteAppRunning;
    std::function<std::optional<platform::ui::Bitmap>(const DiscoveredDovuApp&)> appIcon;
    // The version-and-logs section; none shows nothing there.
    std::function<platform::ui::View()> versionAndLogs;

    std::shared_ptr<const NotchStudioActions> actions = std::make_shared<NotchStudioActions>();

    std::string text(std::string_view en, std::string_view tr) const;
};

template <typename Action, typename... Args>
void callIfSet(const Action& action, Args&&... args) {
    if (action) {
        action(std::forward<Args>(args)...);
    }
}

} // namespace notch
