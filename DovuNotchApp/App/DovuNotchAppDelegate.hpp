#pragma once

#include "DovuNotchApp/App/DovuNotchAppServices.hpp"
#include "DovuNotchApp/App/NotchViewModelAdapters.hpp"
#include "DovuNotchApp/Controllers/NotchMenuBarController.hpp"
#include "DovuNotchApp/Controllers/NotchOverlayPanelController.hpp"
#include "DovuNotchApp/Controllers/NotchPointerMonitor.hpp"
#include "DovuNotchApp/Controllers/NotchPreferencesWindowController.hpp"
#include "DovuNotchApp/Controllers/NotchRestingMemory.hpp"
#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"
#include "DovuNotchApp/Views/Studio/NotchStudioWindowContent.hpp"
#include "Platform/UI/Qt/QtStatusItem.hpp"
#include "Platform/UI/Windowing/Menu.hpp"
#include "ViruVor/System/DovuGlobalHotkeyManager.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class HostingWindow;
}

namespace notch {

// Builds every long-lived object of the app, wires them together, registers the hot key,
// listens to screen and suite-command events, answers orvonotch:// URLs and tears it all down
// at the end. Main thread only.
class DovuNotchAppDelegate {
public:
    // Builds the model layer: the backends, the stores and services, then the view model. The
    // services take the session bus connections made ahead.
    explicit DovuNotchAppDelegate(DovuNotchAppServices::SessionBusConnections sessionBus = {});
    ~DovuNotchAppDelegate();
    DovuNotchAppDelegate(const DovuNotchAppDelegate&) = delete;
    DovuNotchAppDelegate& operator=(const DovuNotchAppDelegate&) = delete;

    // The launch line, the controllers, the callbacks, the hot key, the observers, the view
    // model's start and the panel.
    void applicationDidFinishLaunching();
    // Each URL that parses as a command goes to the view model; the others are skipped.
    void openURLs(const std::vector<std::string>& urls);
    // A later start without a URL: shows the preferences window.
    bool applicationShouldHandleReopen();
    // Undoes the launch in order: hot key first, observers, view model, panel, tray item.
    void applicationWillTerminate();

    void menuOpenPreferences();
    void menuToggleIsland();
    void menuOpenSearch();
    void menuTogglePin();

    // Built once at start in the language of that moment.
    const platform::ui::Menu& mainMenu() const { return m_mainMenu; }
    NotchViewModel& viewModel() { return *m_viewModel; }
    NotchOverlayPanelController* overlayController() { return m_overlayController.get(); }

private:
    void presentPreferences();
    // The studio window's task-bar entry follows the "Hide Dock icon" setting.
    void applyTaskBarEntry();
    void registerHotKey();
    // Logs whether the hot key was had; a refusal leaves the preferences saying it is unavailable.
    void hotKeySettled(bool registered);
    void invalidatePreferences();
    bool performMenuShortcut(const platform::ui::KeyPress& key);

    std::unique_ptr<DovuNotchAppServices> m_services;
    std::unique_ptr<NotchViewModel> m_viewModel;
    NotchViewModelOverlayModel m_overlayModel;
    NotchViewModelMenuBarModel m_menuBarModel;
    platform::ui::Menu m_mainMenu;
    std::unique_ptr<NotchPointerMonitor> m_pointer;
    // The studio outlives the preferences window that shows it.
    std::unique_ptr<NotchStudioWindowContent> m_studio;
    std::unique_ptr<NotchPreferencesWindowController> m_preferencesWindowController;
    std::unique_ptr<NotchOverlayPanelController> m_overlayController;
    std::unique_ptr<platform::ui::QtStatusItem> m_statusItem;
    std::unique_ptr<NotchMenuBarController> m_menuBarController;
    std::unique_ptr<dovu::DovuGlobalHotkeyManager> m_hotkeyManager;
    std::optional<platform::Subscription> m_screenObserver;
    std::optional<platform::Subscription> m_spaceObserver;
    std::optional<platform::Subscription> m_suiteCommandObserver;
    // Every window's views follow the desktop's animation setting.
    platform::Subscription m_motion;
    // Says in the log when the desktop's setting changes, after the windows have taken it.
    platform::Subscription m_motionNotice;
    // Rebuilds the island's views after every published change.
    platform::Subscription m_panelRefresh;
    // The island panel's window, once made: the compositor follows the pointer over it.
    platform::ui::HostingWindow* m_panelWindow = nullptr;
    // Redraws the mirror column while camera frames arrive.
    platform::Subscription m_cameraFrames;
    // What the start or an opened island left resident goes once the island rests.
    std::optional<NotchRestingMemory> m_restingMemory;
    bool m_launched = false;
};

} // namespace notch
