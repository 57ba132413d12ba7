#include "DovuNotchApp/App/DovuNotchMain.hpp"

#include "DovuNotchApp/App/DovuNotchAppDelegate.hpp"
#include "DovuNotchApp/App/PendingMainQueue.hpp"
#include "Platform/Core/Bundle/ProgramBundle.hpp"
#include "Platform/Core/Desktop/SingleInstance.hpp"
#include "Platform/Core/Desktop/UrlSchemeHandler.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/UI/Qt/PlatformSelection.hpp"
#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Qt/QtMainQueue.hpp"
#include "Platform/UI/Qt/QtMenuBuilder.hpp"
#include "Platform/UI/Qt/WindowPixelTransfer.hpp"
#include "ViruVor/Design/Menu/DovuGlassMenuAppearance.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"

#include <QApplication>
#include <QSocketNotifier>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <optional>
#include <unistd.h>

namespace notch {

namespace {

constexpr int paintingThreads = 1;

int quitPipe[2] = {-1, -1};

void requestQuit(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(quitPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the app the way its Quit item does, so it tears down cleanly.
void quitOnTerminationSignals(QApplication& application) {
    if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = requestQuit;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void installSchemeHandler() {
    const auto program = platform::ProgramBundle::current().executablePath();
    const auto handler =
        platform::UrlSchemeHandler::forUser({DovuNotchMain::instanceIdentifier, "DovuNotch", program, "orvonotch"});
    if (!DovuNotchMain::registersSchemeHandler(program, handler.registeredProgram())) {
        return;
    }
    if (auto installed = handler.install(); !installed) {
        dovu::DovuAppLogger::shared("DovuNotch")
            ->warn("Could not register the orvonotch:// handler: " + installed.error().message, "url");
    }
}

} // namespace

std::vector<std::string> DovuNotchMain::urlArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> urls;
    for (const auto& argument : arguments) {
        if (dovu::lowercasedAscii(argument.substr(0, 10)) == "orvonotch:") {
            urls.push_back(argument);
        }
    }
    return urls;
}

std::vector<std::string> DovuNotchMain::handOverMessages(const std::vector<std::string>& urls) {
    return urls.empty() ? std::vector<std::string>{std::string()} : urls;
}

bool DovuNotchMain::registersSchemeHandler(const std::filesystem::path& program,
                                           const std::optional<std::filesystem::path>& registeredProgram) {
    if (!platform::ProgramBundle(program).isDevelopmentBuild() || !registeredProgram) {
        return true;
    }
    // The installed entry names the link in the prefix's bin folder; the bundle is where it leads.
    std::error_code error;
    const auto registered = std::filesystem::canonical(*registeredProgram, error);
    return error || platform::ProgramBundle(registered).isDevelopmentBuild();
}

int DovuNotchMain::main(int argc, char** argv) {
    // Before the first thread: the app's threads are few and mostly wait, and one heap for all
    // of them holds less than a heap of its own for each, every one with its own slack.
    ::mallopt(M_ARENA_MAX, 1);
    platform::UserDefaults::setStandardDomain(instanceIdentifier);
    platform::ui::preferX11Platform();

    const auto urls = urlArguments({argv + std::min(argc, 1), argv + argc});
    PendingMainQueue pending;
    DovuNotchAppDelegate* delegate = nullptr;
    auto socketPath = platform::SingleInstance::defaultSocketPath(instanceIdentifier);
    if (!socketPath) {
        std::fprintf(stderr, "DovuNotch: %s\n", socketPath.error().message.c_str());
        return 1;
    }
    platform::SingleInstance instance(*socketPath);
    const auto role = instance.start(handOverMessages(urls), pending, [&delegate](std::string message) {
        if (delegate == nullptr) {
            return;
        }
        if (message.empty()) {
            delegate->applicationShouldHandleReopen();
        } else {
            delegate->openURLs({message});
        }
    });
    if (!role) {
        std::fprintf(stderr, "DovuNotch: %s\n", role.error().message.c_str());
        return 1;
    }
    if (*role == platform::InstanceRole::handedOver) {
        return 0;
    }

    // A later start hands its URLs over without a display; the app itself needs one.
    if (const auto missing = platform::ui::missingDisplay()) {
        std::fprintf(stderr, "DovuNotch: %s; `orvonotch-cli doctor` explains more.\n", missing->c_str());
        return 1;
    }

    // The bus's handshakes run while Qt starts; the services wait for them before the pill shows.
    auto sessionBus = DovuNotchAppServices::connectToSessionBusAhead();
    platform::ui::quietFontFallbackNotices();
    auto pixelTransfer = std::make_optional<platform::ui::WindowPixelTransfer>();
    QApplication application(argc, argv);
    pixelTransfer.reset();
    QApplication::setApplicationName("DovuNotch");
    QGuiApplication::setDesktopFileName(instanceIdentifier);
    // Closing the preferences window never ends the app.
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals(application);
    // Qt's raster engine slices a large fill over the global thread pool, which would otherwise
    // keep a thread per core about as the island animates; the island's fills are small, and
    // each slice handed to another thread wakes it and makes the painting thread wait for it.
    QThreadPool::globalInstance()->setMaxThreadCount(paintingThreads);
    // The tray item's and the windows' menus in the app's own dark look.
    platform::ui::setMenuAppearance(dovu::dovuGlassMenuAppearance(dovu::DovuProductPalette::deepAbyss));

    DovuNotchAppDelegate appDelegate(std::move(sessionBus));
    delegate = &appDelegate;
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&appDelegate] { appDelegate.applicationWillTerminate(); });
    appDelegate.applicationDidFinishLaunching();
    // Once the pill is on the screen: a first start writes the handler's files.
    installSchemeHandler();
    appDelegate.openURLs(urls);

    platform::QtMainQueue mainQueue(&application);
    pending.attach(mainQueue);
    const int status = QApplication::exec();
    // Hand-overs that arrive from now on find no app to take them.
    pending.close();
    delegate = nullptr;
    return status;
}

} // namespace notch
