#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "NotchAppSession.hpp"
#include "Platform/Core/Bus/GioDistributedNotificationCenter.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/Core/Workspace/LinuxWorkspace.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/System/DovuSuiteCommandEnvelope.hpp"
#include "support/ChildProcess.hpp"
#include "support/DesktopProbe.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/PrivateXServer.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/XTestKeyboard.hpp"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

using platform::Rect;
using namespace std::chrono_literals;

namespace {

const std::filesystem::path programs = DOVU_BUNDLE_EXECUTABLES;

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 6000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(programs / "DovuNotch") || display.display().empty() || !bus.started()) {
            GTEST_SKIP() << "needs the built app, Xvfb and dbus-daemon";
        }
        probe.emplace(display.display());
        if (!probe->usable()) {
            GTEST_SKIP() << "the display has no XTEST";
        }
        environment = testing_support::appEnvironment(display.display(), home, bus.address());
        testing_support::writeSettingsForAPlainPill(home);
        const notch::NotchScreenInput screen{{0, 0, probe->screenSize().width, probe->screenSize().height},
                                             {0, 0, probe->screenSize().width, probe->screenSize().height},
                                             std::nullopt,
                                             std::nullopt,
                                             0};
        geometry = notch::NotchGeometryCalculator::calculate(screen, notch::NotchSettings{});
    }

    std::unique_ptr<testing_support::ChildProcess> startApp(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> command{(programs / "DovuNotch").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<testing_support::ChildProcess>(command, environment, (home / "app.log").string());
    }
    // A second start that hands its URL to the running app and ends.
    void openURL(const std::string& url) {
        auto second = startApp({url});
        ASSERT_TRUE(waitUntil([&] { return !second->isRunning(); }, 5000ms)) << url;
        EXPECT_EQ(second->exitStatus(), 0) << url;
    }
    bool panelReaches(const Rect& frame) {
        return waitUntil([&] { return probe->shownFrame("DovuNotch") == frame; });
    }
    std::string panelFrameText() {
        const auto frame = probe->shownFrame("DovuNotch");
        if (!frame) {
            return "no panel";
        }
        std::ostringstream text;
        text << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height;
        return text.str();
    }
    std::string appLog() const { return testing_support::appLog(home); }

    testing_support::PrivateXServer display;
    testing_support::PrivateSessionBus bus;
    testing_support::TemporaryDirectory home;
    std::optional<testing_support::DesktopProbe> probe;
    std::map<std::string, std::string> environment;
    notch::NotchDisplayGeometry geometry;
};

} // namespace

TEST_F(EndToEnd, theIslandAnswersURLsThePointerAndTheSuiteBusThenQuitsCleanly) {
    probe->movePointer({5, probe->screenSize().height - 5});
    auto app = startApp();
    ASSERT_TRUE(panelReaches(geometry.collapsedRect)) << panelFrameText() << "\n" << appLog();

    struct Step {
        std::string url;
        Rect frame;
    };
    const std::vector<Step> steps{
        {"orvonotch://expand", geometry.expandedRect},         {"orvonotch://collapse", geometry.collapsedRect},
        {"orvonotch://toggle", geometry.expandedRect},         {"orvonotch://toggle", geometry.collapsedRect},
        {"orvonotch://tab?name=media", geometry.expandedRect}, {"orvonotch://hide", geometry.collapsedRect},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.url);
        openURL(step.url);
        EXPECT_TRUE(panelReaches(step.frame)) << panelFrameText();
    }

    // The command-line tool hands its URL to the running app the way a second start does, so it
    // needs neither the desktop's opener nor the scheme's registration.
    {
        auto withoutOpener = environment;
        withoutOpener["PATH"] = (home / "no-programs").string();
        testing_support::ChildProcess cli({(programs / "orvonotch-cli").string(), "send", "shelf"}, withoutOpener,
                                          (home / "cli.log").string());
        ASSERT_TRUE(waitUntil([&] { return !cli.isRunning(); }, 8000ms));
        EXPECT_EQ(cli.exitStatus(), 0);
        EXPECT_TRUE(panelReaches(geometry.expandedRect)) << panelFrameText();
        openURL("orvonotch://collapse");
        EXPECT_TRUE(panelReaches(geometry.collapsedRect)) << panelFrameText();
    }

    // Hover expands after the delay; leaving collapses after the grace.
    probe->movePointer(geometry.collapsedRect.center());
    EXPECT_TRUE(panelReaches(geometry.expandedRect)) << panelFrameText();
    probe->movePointer({5, probe->screenSize().height - 5});
    EXPECT_TRUE(panelReaches(geometry.collapsedRect)) << panelFrameText() << appLog();

    // A click outside the open island collapses it.
    openURL("orvonotch://expand");
    ASSERT_TRUE(panelReaches(geometry.expandedRect)) << panelFrameText();
    probe->movePointer({5, probe->screenSize().height - 5});
    probe->instantClick();
    EXPECT_TRUE(panelReaches(geometry.collapsedRect)) << panelFrameText();

    // A sibling app asks the island to open over the suite command bus.
    auto notifications = platform::GioDistributedNotificationCenter::connect(bus.address());
    ASSERT_TRUE(notifications);
    const dovu::DovuSuiteCommandEnvelope envelope{
        platform::Uuid::random(),
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
        dovu::DovuSuiteApp::dovuKill,
        dovu::DovuSuiteApp::dovuNotch,
        dovu::DovuSuiteCommandKind::notchToggleExpanded,
        std::nullopt,
        std::nullopt,
        std::nullopt};
    platform::LinuxWorkspace workspace;
    platform::ManualMainQueue mainQueue;
    platform::ImmediateExecutor background;
    dovu::DovuSuiteCommandBus commandBus({workspace, **notifications, mainQueue, background},
                                         home / "data" / "Ruvazevu" / "SuiteTelemetry");
    ASSERT_TRUE(commandBus.enqueue(envelope));
    (*notifications)->post(dovu::DovuSuiteCommandBus::notificationName(dovu::DovuSuiteApp::dovuNotch));
    EXPECT_TRUE(panelReaches(geometry.expandedRect)) << panelFrameText() << "\n" << appLog();

    // The global hot key Control-Option-N (Ctrl+Alt+N here) toggles it from any program.
    testing_support::XTestKeyboard keyboard(display.display());
    ASSERT_TRUE(keyboard.available());
    ASSERT_TRUE(keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
    EXPECT_TRUE(panelReaches(geometry.collapsedRect)) << panelFrameText();

    // The preferences verb, and a later start without a URL, show the one preferences window.
    const std::string preferences = "DovuNotch Studio — by Ruvazevu";
    openURL("orvonotch://preferences");
    EXPECT_TRUE(waitUntil([&] { return probe->shownFrame(preferences).has_value(); })) << appLog();
    const auto shownAt = probe->shownFrame(preferences);
    auto plainStart = startApp();
    ASSERT_TRUE(waitUntil([&] { return !plainStart->isRunning(); }, 5000ms));
    EXPECT_EQ(plainStart->exitStatus(), 0);
    EXPECT_EQ(probe->shownFrame(preferences), shownAt) << "the same window, where it was";

    ::kill(app->pid(), SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return !app->isRunning(); }, 5000ms));
    EXPECT_TRUE(WIFEXITED(app->exitStatus()) && WEXITSTATUS(app->exitStatus()) == 0) << appLog();

    std::ifstream logFile(home / "data" / "Ruvazevu" / "DovuNotch" / "logs" / "orvonotch.log");
    const std::string log{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
    for (const char* line : {" launched (", "Received URL command: ", "Received suite command notchToggleExpanded",
                             "DovuNotch terminating"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}
