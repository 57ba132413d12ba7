#include "DovuNotchApp/App/DovuNotchAppDelegate.hpp"

#include "DovuNotchApp/App/DovuNotchMainMenu.hpp"
#include "DovuNotchApp/App/QtAppWindowHitTest.hpp"
#include "DovuNotchApp/Controllers/NotchEventPointerMonitor.hpp"
#include "DovuNotchApp/Controllers/QtNotchOverlayPanel.hpp"
#include "DovuNotchApp/Controllers/QtNotchPointerMonitor.hpp"
#include "DovuNotchApp/Views/Island/NotchIslandModelBinding.hpp"
#include "DovuNotchApp/Views/Tabs/NotchTabModelBinding.hpp"
#include "DovuNotchCore/Engine/NotchURLCommand.hpp"
#include "Platform/Core/System/IdlePages.hpp"
#include "Platform/UI/Camera/CameraPreview.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Qt/QtScreenList.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Qt/X11WindowHints.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "Platform/UI/Windowing/ScreenPixels.hpp"
#include "ViruVor/Design/Chrome/DovuAppActivationDelegate.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"
#include "ViruVor/System/DovuHotkeyDescriptor.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSysInfo>
#include <QWindow>

namespace notch {

namespace {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Weight;

// The tray glyph: the island's cyan while something goes on, else a light tint that reads on
// the dark panels most desktops have (Linux trays have no template images).
platform::ui::Bitmap statusIcon(NotchStatusIconStyle style) {
    const Color tint = style.highlighted ? Color{0.4, 0.85, 0.94, 1} : Color::gray(0.92);
    const auto glyph = platform::ui::Symbol("rectangle.topthird.inset.filled")
                           .font(Font::system(14, style.semibold ? Weight::semibold : Weight::regular))
                           .foreground(tint);
    return platform::ui::renderToImage(glyph, {22, 22}, 2);
}

std::unique_ptr<NotchPointerMonitor> pointerMonitor(DovuNotchAppServices& services) {
    if (auto* events = services.pointerEvents.get()) {
        return std::make_unique<NotchEventPointerMonitor>(*events, services.scheduler, [events] {
            const auto pixels = events->position();
            return pixels ? platform::ui::pointFromDevicePixels(*pixels, platform::ui::QtScreenList::current())
                          : platform::ui::QtPointerMonitor::sampleNow().location;
        });
    }
    return std::make_unique<QtNotchPointerMonitor>();
}

// The X server of a Wayland session: it knows the pointer only over its own windows.
bool runsOnXWayland() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland");
}

} // namespace

DovuNotchAppDelegate::DovuNotchAppDelegate(DovuNotchAppServices::SessionBusConnections sessionBus)
    // The reads the model asks for as it is built run once the pill is on the screen.
    : m_services(std::make_unique<DovuNotchAppServices>(platform::ThreadExecutor::Start::held, std::move(sessionBus))),
      m_viewModel(
          std::make_unique<NotchViewModel>(m_services->viewModelServices(), m_services->viewModelEnvironment())),
      m_overlayModel(*m_viewModel), m_menuBarModel(*m_viewModel),
      m_mainMenu(DovuNotchMainMenu::build(
          dovu::DovuLanguage::current(),
          {[this] { menuOpenPreferences(); }, [this] { menuToggleIsland(); }, [this] { menuOpenSearch(); },
           [this] { menuTogglePin(); }, [] { QCoreApplication::quit(); },
           [this] {
               if (auto* window = m_preferencesWindowController ? m_preferencesWindowController->window() : nullptr) {
                   window->hide();
               }
           }})),
      m_pointer(pointerMonitor(*m_services)) {}

DovuNotchAppDelegate::~DovuNotchAppDelegate() {
    applicationWillTerminate();
}

void DovuNotchAppDelegate::applicationDidFinishLaunching() {
    auto& logger = *m_services->logger;
    const auto version = dovu::DovuAppVersion::current("1.0.0", "100");
    logger.info(
        dovu::DovuAppActivationDelegate::launchLine("DovuNotch", version, QSysInfo::prettyProductName().toStdString()),
        "lifecycle");

    m_motion = platform::ui::HostingWindow::followMotionPreference(m_services->motion);
    m_motionNotice = m_services->motion.changed().subscribe([this] {
        m_services->logger->info(m_services->motion.reducesMotion()
                                     ? "Reduced motion: the desktop turned animations off; the island changes at once"
                                     : "Reduced motion: the desktop turned animations on; the island animates",
                                 "lifecycle");
    });

    m_overlayController = std::make_unique<NotchOverlayPanelController>(NotchOverlayPanelController::Services{
        m_overlayModel, *m_pointer, m_services->scheduler,
        [this](const platform::Rect& frame) {
            // The drag-out needs the panel's window, which exists only once the panel is made.
            auto window = std::make_shared<platform::ui::HostingWindow*>(nullptr);
            NotchTabHost tabHost;
            tabHost.dragShelfItemOut = [window, dragging = std::make_shared<bool>(false)](const NotchShelfItem& item) {
                // The drag runs to its end inside this call; moves meanwhile must not start another.
                const auto path = item.path();
                if (*dragging || !path || !*window) {
                    return;
                }
                *dragging = true;
                (*window)->dragFilesOut({*path});
                *dragging = false;
            };
            tabHost.cameraPreview = [this] { return platform::ui::CameraPreview(m_services->camera.latestFrame()); };
            auto panel = std::make_unique<QtNotchOverlayPanel>(frame, [this, tabHost] {
                return islandRootView(
                    *m_viewModel, [this, tabHost](NotchTab tab) { return tabContentView(*m_viewModel, tab, tabHost); });
            });
            auto* hosted = panel.get();
            *window = &hosted->window();
            m_panelWindow = &hosted->window();
            panel->window().onKeyPressed = [this](const auto& key) { return performMenuShortcut(key); };
            if (m_services->swayWindowFocus && runsOnXWayland()) {
                panel->askDesktopForFocus = [this](std::uint32_t window) {
                    return m_services->swayWindowFocus->focusX11Window(window);
                };
            }
            m_panelRefresh = m_viewModel->changed().subscribe([hosted] { hosted->invalidate(); });
            m_cameraFrames = m_services->camera.onFrame([hosted] { hosted->invalidate(); });
            return panel;
        },
        [this](platform::Point point) {
            return m_preferencesWindowController->visibleWindowContains(point) || visibleAppWindowContains(point) ||
                   (m_statusItem && m_statusItem->contains(point));
        },
        runsOnXWayland(),
        [this](std::function<void(bool)> crossed) {
            auto* window = m_panelWindow != nullptr ? m_panelWindow->qtWindow() : nullptr;
            return window != nullptr ? m_services->desktopWindows->followPointerOver(
                                           static_cast<std::uint32_t>(window->winId()), std::move(crossed))
                                     : platform::Subscription();
        }});

    auto& viewModel = *m_viewModel;
    // Linux has no Dock: the switch keeps the studio window out of the task bar, or lets it in.
    viewModel.setOnHideDockIconChanged([this](bool) { applyTaskBarEntry(); });
    viewModel.setOnOpenPreferencesRequested([this] { presentPreferences(); });
    m_restingMemory.emplace(m_services->scheduler, [] { platform::releaseIdlePages(); });
    viewModel.setOnStateOrGeometryChanged([this] {
        if (m_overlayController) {
            m_overlayController->applyCurrentState(true);
        }
        if (m_restingMemory) {
            m_restingMemory->islandStateChanged(m_viewModel->visualState());
        }
    });
    viewModel.setIsPointerInsideIsland([this] {
        return m_overlayController && m_overlayController->isMouseInsideHoverArea(NotchViewModel::hoverSlack);
    });
    viewModel.setOnSearchFocusRequested([this] {
        if (m_overlayController) {
            m_overlayController->focusPanelForSearch();
        }
    });

    // An X session's grab at once; a Wayland desktop may take its time to answer, and the
    // preferences say so until it has.
    m_services->chooseHotKeys(
        [this] {
            registerHotKey();
            invalidatePreferences();
        },
        [this](bool registered) {
            hotKeySettled(registered);
            invalidatePreferences();
        });
    // Another screen may be the island's now, with or without a full-screen window on it.
    m_screenObserver = m_services->screens.onChange([this] {
        m_viewModel->refreshDisplayGeometry();
        m_viewModel->refreshFullscreenStateNow();
    });
    m_spaceObserver = m_services->desktopWindows->onActiveWorkspaceChanged([this] {
        m_viewModel->refreshDisplayGeometry();
        m_viewModel->refreshFullscreenStateNow();
    });
    m_suiteCommandObserver = m_services->commandBus.startListening(
        dovu::DovuSuiteApp::dovuNotch,
        [this](const dovu::DovuSuiteCommandEnvelope& envelope) { m_viewModel->handleSuiteCommand(envelope); });

    // The pill first, its frame from the screens alone: the tray, the studio and the reads of the
    // suite, the calendar and the catalogue follow once the server has the map. What answers the
    // user (the hot key, the suite's commands) is ready before.
    viewModel.refreshDisplayGeometry();
    viewModel.refreshFullscreenStateNow();
    m_overlayController->showPanel();
    QGuiApplication::sync();
    m_services->background.startRunning();

    m_studio = std::make_unique<NotchStudioWindowContent>(
        *m_viewModel,
        NotchStudioWindowContent::Services{.scheduler = m_services->scheduler,
                                           .clipboard = m_services->clipboard.get(),
                                           .logger = m_services->logger,
                                           .revealer = m_services->revealer.get(),
                                           .openURL = {},
                                           .version = [] { return dovu::DovuAppVersion::current("1.0.0", "100"); },
                                           .hotKeyRoute = [this] { return m_services->hotKeys.route; },
                                           .fullScreenSource = [this] { return m_services->fullScreenSource; }});
    m_preferencesWindowController =
        std::make_unique<NotchPreferencesWindowController>([this] { return m_studio->body(); });
    m_preferencesWindowController->onKeyPressed = [this](const auto& key) { return performMenuShortcut(key); };

    m_statusItem = std::make_unique<platform::ui::QtStatusItem>();
    m_menuBarController = std::make_unique<NotchMenuBarController>(
        NotchMenuBarController::Services{m_menuBarModel, *m_statusItem, statusIcon, [this] { presentPreferences(); },
                                         [] { QCoreApplication::quit(); }, m_services->logger});

    viewModel.start();
    m_launched = true;
}

void DovuNotchAppDelegate::registerHotKey() {
    if (!m_services->hotKeys.service) {
        return;
    }
    m_hotkeyManager =
        std::make_unique<dovu::DovuGlobalHotkeyManager>(*m_services->hotKeys.service, m_services->mainQueue);
    const auto id = m_hotkeyManager->registerHotkey(
        {DovuNotchAppServices::toggleHotKeyCode, DovuNotchAppServices::toggleHotKeyModifiers},
        [this] { m_viewModel->toggleIsland(); });
    // KDE's global shortcuts answer later, through the services.
    if (!id || m_services->hotKeys.route.way != platform::HotKeyWay::kdeGlobalShortcuts) {
        hotKeySettled(id.has_value());
    }
}

void DovuNotchAppDelegate::hotKeySettled(bool registered) {
    if (!registered) {
        m_services->logger->warn("Could not register global hotkey Ctrl+Alt+N (may conflict with another app)",
                                 "hotkey");
        // A compositor binding the user adds still works without the X grab.
        if (m_services->hotKeys.route.way != platform::HotKeyWay::compositorBinding) {
            m_services->hotKeys.route.way = platform::HotKeyWay::unavailable;
        }
        return;
    }
    m_services->logger->info("Global hotkey Ctrl+Alt+N registered", "hotkey");
}

void DovuNotchAppDelegate::invalidatePreferences() {
    if (auto* window = m_preferencesWindowController ? m_preferencesWindowController->window() : nullptr) {
        window->invalidate();
    }
}

void DovuNotchAppDelegate::openURLs(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        if (const auto command = NotchURLCommand::parse(url)) {
            m_viewModel->handleURLCommand(*command);
        }
    }
}

bool DovuNotchAppDelegate::applicationShouldHandleReopen() {
    presentPreferences();
    return true;
}

void DovuNotchAppDelegate::presentPreferences() {
    if (m_preferencesWindowController) {
        m_preferencesWindowController->presentWindow();
        applyTaskBarEntry();
    }
}

void DovuNotchAppDelegate::applyTaskBarEntry() {
    const auto* window = m_preferencesWindowController ? m_preferencesWindowController->window() : nullptr;
    if (window != nullptr && window->qtWindow() != nullptr) {
        platform::ui::setSkipsTaskBar(*window->qtWindow(), m_viewModel->settings().hideDockIcon);
    }
}

bool DovuNotchAppDelegate::performMenuShortcut(const platform::ui::KeyPress& key) {
    return DovuNotchMainMenu::performShortcut(m_mainMenu, key);
}

void DovuNotchAppDelegate::menuOpenPreferences() {
    presentPreferences();
}

void DovuNotchAppDelegate::menuToggleIsland() {
    m_viewModel->toggleIsland();
}

void DovuNotchAppDelegate::menuOpenSearch() {
    m_viewModel->openSearch();
}

void DovuNotchAppDelegate::menuTogglePin() {
    m_viewModel->applyStateEvent(NotchStateMachine::Event::togglePin());
}

void DovuNotchAppDelegate::applicationWillTerminate() {
    if (!m_launched) {
        return;
    }
    m_launched = false;
    m_services->hotKeyChooser.reset();
    if (m_hotkeyManager) {
        m_hotkeyManager->unregisterAll();
        m_hotkeyManager.reset();
    }
    m_screenObserver.reset();
    m_spaceObserver.reset();
    m_suiteCommandObserver.reset();
    // A slider value still waiting is saved before the view model goes.
    m_studio->coalescer().flush();
    m_viewModel->tearDown();
    m_panelRefresh.reset();
    m_cameraFrames.reset();
    m_restingMemory.reset();
    m_motion.reset();
    m_motionNotice.reset();
    if (m_overlayController) {
        m_overlayController->tearDown();
    }
    if (m_menuBarController) {
        m_menuBarController->tearDown();
    }
    m_services->logger->info("DovuNotch terminating", "lifecycle");
}

} // namespace notch
