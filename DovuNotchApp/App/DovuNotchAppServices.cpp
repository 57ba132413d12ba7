#include "DovuNotchApp/App/DovuNotchAppServices.hpp"

#include "Platform/Core/Bundle/ProgramBundle.hpp"
#include "Platform/Core/Calendar/EdsCalendarStore.hpp"
#include "Platform/Core/Calendar/IcalCalendarStore.hpp"
#include "Platform/Core/Calendar/MergedCalendarStore.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/HotKeys/XcbGlobalHotKeyService.hpp"
#include "Platform/UI/Qt/GnomeShellDesktopWindows.hpp"
#include "Platform/UI/Qt/KWinDesktopWindows.hpp"
#include "Platform/UI/Qt/SwayDesktopWindows.hpp"
#include "Platform/UI/Qt/X11DesktopWindows.hpp"
#include "Platform/UI/Qt/X11PointerEvents.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <QGuiApplication>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace notch {

namespace {

platform::Result<std::unique_ptr<platform::GioDistributedNotificationCenter>>
connectToSessionBus(std::shared_ptr<dovu::DovuAppLogger> logger) {
    return platform::GioDistributedNotificationCenter::connectToSessionBus(
        [logger = std::move(logger)](const std::string& line) { logger->warn(line, "suite-bus"); });
}

std::unique_ptr<platform::DistributedNotificationCenter>
sessionBus(const std::shared_ptr<dovu::DovuAppLogger>& logger,
           std::future<platform::Result<std::unique_ptr<platform::GioDistributedNotificationCenter>>> ahead) {
    auto connected = ahead.valid() ? ahead.get() : connectToSessionBus(logger);
    if (connected) {
        return std::move(*connected);
    }
    logger->warn("Session bus: " + connected.error().message + "; suite commands and telemetry notices are off",
                 "suite-bus");
    return std::make_unique<platform::NullDistributedNotificationCenter>();
}

std::unique_ptr<platform::MediaPlayers>
mediaPlayers(dovu::DovuAppLogger& logger,
             std::future<platform::Result<std::unique_ptr<platform::MprisMediaPlayers>>> ahead) {
    auto connected = ahead.valid() ? ahead.get() : platform::MprisMediaPlayers::connect();
    if (connected) {
        return std::move(*connected);
    }
    logger.warn("Media players: " + connected.error().message, "lifecycle");
    return std::make_unique<platform::NullMediaPlayers>();
}

// What the hot key asks of the desktop, with the command-line tool beside the app as what a
// desktop-run shortcut starts.
platform::HotKeyRequest hotKeyRequest(std::shared_ptr<dovu::DovuAppLogger> logger,
                                      std::function<void(bool registered)> settled) {
    return {.keyCode = DovuNotchAppServices::toggleHotKeyCode,
            .modifiers = DovuNotchAppServices::toggleHotKeyModifiers,
            .toggleProgram = platform::ProgramBundle::current().executablePath().parent_path() / "orvonotch-cli",
            .toggleArguments = {"send", "toggle"},
            .appName = "DovuNotch",
            .shortcutName = "Toggle Dynamic Island",
            .log = [logger](const std::string& line) { logger->warn(line, "hotkey"); },
            .settled = [settled = std::move(settled)](platform::Result<void> outcome) { settled(outcome.hasValue()); },
            .openKeyGrab = [logger]() -> std::unique_ptr<platform::GlobalHotKeyService> {
                auto opened = platform::XcbGlobalHotKeyService::open();
                if (opened) {
                    return std::move(*opened);
                }
                logger->warn("Hot keys: " + opened.error().message, "hotkey");
                return nullptr;
            },
            .schemaDirectory = std::nullopt};
}

// The camera's backend, beside the programs in the bundle.
std::filesystem::path cameraModule() {
    return platform::ProgramBundle::current().contentsDirectory() / "PlugIns" / "libdovunotch_camera.so";
}

std::unique_ptr<platform::ui::PointerEvents> pointerEventSource(dovu::DovuAppLogger& logger) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto events = platform::ui::X11PointerEvents::open()) {
            return events;
        }
    }
    logger.warn("Pointer: the display has no XInput 2 events; sampling the pointer every 32 ms near the island and "
                "every 100 ms elsewhere",
                "lifecycle");
    return nullptr;
}

// The IPC socket of the sway session the app runs in.
std::optional<std::string> swaySocket() {
    const char* socket = std::getenv("SWAYSOCK");
    return socket != nullptr && *socket != '\0' ? std::optional<std::string>(socket) : std::nullopt;
}

std::optional<platform::ui::SwayWindowFocus> swayWindowFocusOfSession() {
    if (auto socket = swaySocket()) {
        return platform::ui::SwayWindowFocus(std::move(*socket));
    }
    return std::nullopt;
}

// In a sway, KWin or GNOME Shell Wayland session the compositor sees every window, native ones
// too; the X server sees only XWayland's.
std::unique_ptr<platform::ui::DesktopWindows> desktopWindowsOfSession(dovu::DovuAppLogger& logger,
                                                                      platform::ui::FullScreenSource& source) {
    using platform::ui::FullScreenSource;
    const auto session = platform::DesktopSession::current();
    if (const auto socket = swaySocket()) {
        if (auto windows = platform::ui::SwayDesktopWindows::open(*socket)) {
            logger.info("Full screen: following the windows of the sway session", "lifecycle");
            source = FullScreenSource::sway;
            return windows;
        }
        logger.warn("Full screen: sway's socket does not answer; following the X server's windows only", "lifecycle");
    }
    if (session.wayland) {
        if (auto windows = platform::ui::KWinDesktopWindows::open(session.busAddress)) {
            logger.info("Full screen: following the windows of the KWin session", "lifecycle");
            source = FullScreenSource::kwin;
            return windows;
        }
        if (auto windows = platform::ui::GnomeShellDesktopWindows::open(session.busAddress)) {
            logger.info("Full screen: following the monitors of the GNOME Shell session", "lifecycle");
            source = FullScreenSource::gnomeShellExtension;
            return windows;
        }
        if (session.isDesktop("GNOME")) {
            logger.warn(std::string("Full screen: the GNOME Shell extension does not run, so only XWayland's windows "
                                    "are followed; enable it with `gnome-extensions enable ") +
                            platform::ui::gnomeShellExtensionUuid + "` and log in again",
                        "lifecycle");
            source = FullScreenSource::gnomeShellWithoutExtension;
        }
    }
    return platform::ui::X11DesktopWindows::open();
}

// The desktop's calendar server, then the iCalendar files (its own files only while it does
// not answer, so that they are not read twice).
std::shared_ptr<platform::CalendarStore> calendarStore(std::shared_ptr<dovu::DovuAppLogger> logger) {
    const auto log = [logger](const std::string& line) { logger->warn(line, "calendar"); };
    auto server = std::make_shared<platform::EdsCalendarStore>(log);
    auto files = platform::IcalCalendarStore::desktop(
        [server] {
            return server->serverState() == platform::CalendarServerState::connected
                       ? platform::IcalCalendarStore::ServerFiles::skip
                       : platform::IcalCalendarStore::ServerFiles::include;
        },
        log);
    return std::make_shared<platform::MergedCalendarStore>(
        std::vector<std::shared_ptr<platform::CalendarStore>>{server, files});
}

} // namespace

DovuNotchAppServices::SessionBusConnections DovuNotchAppServices::connectToSessionBusAhead() {
    return {.notifications =
                std::async(std::launch::async, connectToSessionBus, dovu::DovuAppLogger::shared("DovuNotch")),
            .players = std::async(std::launch::async, [] { return platform::MprisMediaPlayers::connect(); })};
}

DovuNotchAppServices::DovuNotchAppServices(platform::ThreadExecutor::Start backgroundStart,
                                           SessionBusConnections sessionBusAhead)
    : logger(dovu::DovuAppLogger::shared("DovuNotch")), mainQueue(QCoreApplication::instance()),
      scheduler(QCoreApplication::instance()), background(backgroundStart),
      notifications(sessionBus(logger, std::move(sessionBusAhead.notifications))),
      motion(mainQueue, [log = logger](const std::string& line) { log->info(line, "lifecycle"); }),
      volumes(platform::LinuxMountedVolumes::forCurrentUser()),
      players(mediaPlayers(*logger, std::move(sessionBusAhead.players))),
      clipboard(std::make_shared<platform::QtClipboard>()), revealer(std::make_shared<platform::DbusFileRevealer>()),
      desktopWindows(desktopWindowsOfSession(*logger, fullScreenSource)), pointerEvents(pointerEventSource(*logger)),
      swayWindowFocus(swayWindowFocusOfSession()), fullscreenDetector(*desktopWindows),
      bundlePrograms(platform::LinuxBundleProgramWatcher::create(QCoreApplication::instance())),
      applicationEvents(
          workspace, scheduler,
          [this](std::function<void()> handler) { return desktopWindows->onActiveWindowChanged(std::move(handler)); },
          bundlePrograms.get()),
      camera(cameraModule(), mainQueue, [log = logger](const std::string& line) { log->warn(line, "camera"); }),
      cameraSession(camera), filePicker(fileOpenPanel), icons(workspace, iconTheme),
      folderWatcher(QCoreApplication::instance()),
      telemetryBus(dovu::DovuSuiteTelemetryBus::defaultDirectory(),
                   {*notifications, hostMemory, volumes, liveness, platform::AppPaths::cacheDirectory(),
                    platform::AppPaths::applicationSupportDirectory()}),
      commandBus({workspace, *notifications, mainQueue, background}),
      shelfStore(std::nullopt,
                 {.clipboard = clipboard,
                  .revealer = revealer,
                  .warn = [log = logger](const std::string& message) { log->warn("shelf: " + message, "shelf"); }}),
      mediaService(*players, telemetryBus, commandBus), calendarService(calendarStore(logger)),
      fallbackSampler(processors, power), suiteAggregator({telemetryBus, fallbackSampler, commandBus, workspace}),
      appCatalog(workspace), audioApps(telemetryBus, commandBus, workspace, audio, processes),
      media(mediaService, commandBus, background, mainQueue),
      suite(suiteAggregator, telemetryBus, background, mainQueue), catalog(appCatalog),
      audioAdapter(audioApps, background, mainQueue) {
    workspace.setWindowActivator(&windowActivator);
}

DovuNotchAppServices::~DovuNotchAppServices() {
    background.waitUntilIdle();
}

void DovuNotchAppServices::chooseHotKeys(std::function<void()> chosen, std::function<void(bool registered)> settled) {
    hotKeyChooser = std::make_unique<platform::DesktopHotKeyChooser>(
        platform::DesktopSession::current(), hotKeyRequest(logger, std::move(settled)),
        [this, chosen = std::move(chosen)](platform::HotKeyChoice choice) {
            hotKeys = std::move(choice);
            chosen();
        });
}

NotchViewModelServices DovuNotchAppServices::viewModelServices() {
    return {settingsStore, shelfStore, media, calendarService, suite, catalog, audioAdapter};
}

NotchViewModelEnvironment DovuNotchAppServices::viewModelEnvironment() {
    return {screens,
            fullscreenDetector,
            applicationEvents,
            cameraSession,
            scheduler,
            mainQueue,
            background,
            logger,
            revealer.get(),
            std::nullopt,
            dovu::DovuLanguage::current(),
            &filePicker,
            &icons,
            &folderWatcher};
}

} // namespace notch
