#pragma once

#include "DovuNotchApp/App/NotchPanelFilePicker.hpp"
#include "DovuNotchApp/Controllers/PlatformCameraSession.hpp"
#include "DovuNotchApp/ViewModel/NotchCoreServiceAdapters.hpp"
#include "DovuNotchApp/ViewModel/NotchDesktopFullscreenDetector.hpp"
#include "DovuNotchApp/ViewModel/NotchEmblemApplicationIcons.hpp"
#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"
#include "DovuNotchApp/ViewModel/NotchWorkspaceApplicationEvents.hpp"
#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"
#include "DovuNotchCore/Services/NotchAudioAppsService.hpp"
#include "DovuNotchCore/Services/NotchCalendarService.hpp"
#include "DovuNotchCore/Services/NotchMediaService.hpp"
#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "DovuNotchCore/Services/NotchSettingsStore.hpp"
#include "DovuNotchCore/Services/NotchSuiteAggregator.hpp"
#include "DovuNotchCore/Services/SystemFallbackTelemetrySampler.hpp"
#include "Platform/Core/Audio/PulseAudioProcesses.hpp"
#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"
#include "Platform/Core/Bus/GioDistributedNotificationCenter.hpp"
#include "Platform/Core/Desktop/DbusFileRevealer.hpp"
#include "Platform/Core/Desktop/GnomeMotionPreference.hpp"
#include "Platform/Core/HotKeys/DesktopHotKeyChooser.hpp"
#include "Platform/Core/Media/MediaPlayers.hpp"
#include "Platform/Core/Media/MprisMediaPlayers.hpp"
#include "Platform/Core/Processes/ProcProcessTable.hpp"
#include "Platform/Core/System/LinuxMountedVolumes.hpp"
#include "Platform/Core/System/ProcHostMemory.hpp"
#include "Platform/Core/System/ProcHostProcessors.hpp"
#include "Platform/Core/System/SignalProcessLiveness.hpp"
#include "Platform/Core/System/SysfsPowerSources.hpp"
#include "Platform/Core/Threading/ThreadExecutor.hpp"
#include "Platform/Core/Workspace/LinuxWorkspace.hpp"
#include "Platform/UI/Camera/LoadableCamera.hpp"
#include "Platform/UI/Qt/LinuxBundleProgramWatcher.hpp"
#include "Platform/UI/Qt/QtClipboard.hpp"
#include "Platform/UI/Qt/QtFileOpenPanel.hpp"
#include "Platform/UI/Qt/QtFolderWatcher.hpp"
#include "Platform/UI/Qt/QtIconTheme.hpp"
#include "Platform/UI/Qt/QtMainQueue.hpp"
#include "Platform/UI/Qt/QtScheduler.hpp"
#include "Platform/UI/Qt/QtScreenList.hpp"
#include "Platform/UI/Qt/X11WindowActivator.hpp"
#include "Platform/UI/Windowing/DesktopWindows.hpp"
#include "Platform/UI/Windowing/PointerMonitor.hpp"
#include "Platform/UI/Windowing/SwayWindowFocus.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"

#include <future>
#include <memory>
#include <optional>

namespace notch {

// Every real backend of the app and the model layer on top of them, chosen here and nowhere
// else. Built on the main thread once the Qt application exists; members are made in the
// order the app starts them and go in the reverse order.
class DovuNotchAppServices {
public:
    // Control-Option-N: the N key (45) with Control (0x1000) and Option (0x0800).
    static constexpr std::uint32_t toggleHotKeyCode = 45;
    static constexpr std::uint32_t toggleHotKeyModifiers = 0x1800;

    // The session bus's connections of the suite's notices and of the media players, each being
    // made on a thread of its own; one not made ahead is not valid().
    struct SessionBusConnections {
        std::future<platform::Result<std::unique_ptr<platform::GioDistributedNotificationCenter>>> notifications;
        std::future<platform::Result<std::unique_ptr<platform::MprisMediaPlayers>>> players;
    };

    // Starts connecting to the session bus at once, so that the handshakes overlap what the app
    // does meanwhile; the services take the connections when they are built.
    static SessionBusConnections connectToSessionBusAhead();

    // A held start keeps the background work posted meanwhile until background.startRunning().
    // The services connect to the session bus themselves where no connection was made ahead.
    explicit DovuNotchAppServices(
        platform::ThreadExecutor::Start backgroundStart = platform::ThreadExecutor::Start::now,
        SessionBusConnections sessionBus = {});
    ~DovuNotchAppServices();
    DovuNotchAppServices(const DovuNotchAppServices&) = delete;
    DovuNotchAppServices& operator=(const DovuNotchAppServices&) = delete;

    // Asks the desktop how the hot key reaches the app; `chosen` runs on the main thread once
    // hotKeys holds the answer. `settled` runs there when a desktop that answers registrations
    // later (KDE's global shortcuts) has granted the hot key or refused it.
    void chooseHotKeys(std::function<void()> chosen, std::function<void(bool registered)> settled);

    NotchViewModelServices viewModelServices();
    NotchViewModelEnvironment viewModelEnvironment();

    std::shared_ptr<dovu::DovuAppLogger> logger;
    platform::QtMainQueue mainQueue;
    platform::QtScheduler scheduler;
    // Blocking work; the destructor waits for it before anything it uses goes.
    platform::ThreadExecutor background;
    std::unique_ptr<platform::DistributedNotificationCenter> notifications;
    // The desktop's animation setting, which every window follows.
    platform::GnomeMotionPreference motion;
    platform::LinuxWorkspace workspace;
    // Brings a running sibling's window forward for the workspace.
    platform::ui::X11WindowActivator windowActivator;
    platform::ProcHostMemory hostMemory;
    platform::LinuxMountedVolumes volumes;
    platform::SignalProcessLiveness liveness;
    platform::ProcProcessTable processes;
    platform::ProcHostProcessors processors;
    platform::SysfsPowerSources power;
    platform::PulseAudioProcesses audio;
    std::unique_ptr<platform::MediaPlayers> players;
    // Shared with the shelf store, which copies and reveals its files through them.
    std::shared_ptr<platform::QtClipboard> clipboard;
    std::shared_ptr<platform::DbusFileRevealer> revealer;
    platform::ui::QtScreenList screens;
    // Set with desktopWindows, which follows it.
    platform::ui::FullScreenSource fullScreenSource = platform::ui::FullScreenSource::xServer;
    std::unique_ptr<platform::ui::DesktopWindows> desktopWindows;
    // Absent when the X server has no pointer events: the overlay then samples the pointer.
    std::unique_ptr<platform::ui::PointerEvents> pointerEvents;
    // How an island opened by a click gets the focus in a sway session; absent elsewhere.
    std::optional<platform::ui::SwayWindowFocus> swayWindowFocus;
    NotchDesktopFullscreenDetector fullscreenDetector;
    // Absent when the kernel cannot tell starts and ends: the programs are then listed often.
    std::unique_ptr<platform::LinuxBundleProgramWatcher> bundlePrograms;
    NotchWorkspaceApplicationEvents applicationEvents;
    platform::ui::LoadableCamera camera;
    PlatformCameraSession cameraSession;
    platform::ui::QtFileOpenPanel fileOpenPanel;
    NotchPanelFilePicker filePicker;
    platform::ui::QtIconTheme iconTheme;
    NotchEmblemApplicationIcons icons;
    platform::QtFolderWatcher folderWatcher;
    // The way the hot key reaches the app; its service is absent while the desktop is asked and
    // when there is none to ask.
    platform::HotKeyChoice hotKeys{.service = nullptr, .route = {.way = platform::HotKeyWay::choosing}};
    // Asks the desktop for hotKeys; going with the services, it drops an answer still to come.
    std::unique_ptr<platform::DesktopHotKeyChooser> hotKeyChooser;
    dovu::DovuSuiteTelemetryBus telemetryBus;
    dovu::DovuSuiteCommandBus commandBus;

    // The model layer, in the order the delegate builds it.
    NotchSettingsStore settingsStore;
    NotchRuriDazevStore shelfStore;
    NotchMediaService mediaService;
    NotchCalendarService calendarService;
    SystemFallbackTelemetrySampler fallbackSampler;
    NotchSuiteAggregator suiteAggregator;
    NotchAppCatalogService appCatalog;
    NotchAudioAppsService audioApps;
    NotchCoreMedia media;
    NotchCoreSuite suite;
    NotchCoreCatalog catalog;
    NotchCoreAudio audioAdapter;
};

} // namespace notch
