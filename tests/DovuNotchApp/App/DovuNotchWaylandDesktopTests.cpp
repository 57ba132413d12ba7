// The running app in headless Wayland desktops (sway, KWin, GNOME Shell), through their XWayland
// as it runs there, beside a native window; checked from outside through that XWayland.
#include "NotchAppSession.hpp"
#include "Platform/UI/Qt/GnomeShellDesktopWindows.hpp"
#include "support/ChildProcess.hpp"
#include "support/DesktopProbe.hpp"
#include "support/PrivateDesktopDisplay.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaylandInput.hpp"
#include "support/WaylandSession.hpp"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using testing_support::PrivateDesktopDisplay;

namespace {

const std::filesystem::path programs = DOVU_BUNDLE_EXECUTABLES;

struct Desktop {
    const char* compositor;
    // What the session's XDG_CURRENT_DESKTOP says.
    const char* name;
};
void PrintTo(const Desktop& desktop, std::ostream* stream) {
    *stream << desktop.compositor;
}
std::string testName(const testing::TestParamInfo<Desktop>& info) {
    std::string name = info.param.compositor;
    std::erase(name, '-');
    return name;
}

class WaylandDesktopTest : public testing::TestWithParam<Desktop> {
protected:
    static constexpr const char* island = "DovuNotch";

    void SetUp() override {
        if (!std::filesystem::exists(programs / "DovuNotch")) {
            GTEST_SKIP() << "needs the built app";
        }
        const bool gnome = std::string(GetParam().compositor) == "gnome-shell";
        // GNOME Shell runs our extension, and the tests' own that lets them drive its input.
        session.emplace(GetParam().compositor,
                        gnome ? std::vector<std::filesystem::path>{std::string(DOVU_TEST_FIXTURES) +
                                                                       "/../../Resources/GnomeShellExtension/" +
                                                                       platform::ui::gnomeShellExtensionUuid,
                                                                   std::string(DOVU_TEST_FIXTURES) +
                                                                       "/gnome-shell/unsafe-mode@dovunotch.test"}
                              : std::vector<std::filesystem::path>{});
        if (!session->unavailable().empty()) {
            GTEST_SKIP() << session->unavailable();
        }
        // GNOME's XWayland lets in the holders of its cookie only.
        environment.set("XAUTHORITY", session->environment().contains("XAUTHORITY")
                                          ? std::optional(session->variable("XAUTHORITY"))
                                          : std::nullopt);
        probe.emplace(session->variable("DISPLAY"));
        ASSERT_TRUE(probe->usable()) << "XWayland at " << session->variable("DISPLAY");
        if (gnome) {
            // The Shell loads its extensions a moment after it starts; the app looks once.
            ASSERT_TRUE(PrivateDesktopDisplay::waitFor(
                [&] {
                    return platform::ui::GnomeShellDesktopWindows::open(
                               session->variable("DBUS_SESSION_BUS_ADDRESS")) != nullptr;
                },
                10000ms))
                << "the Shell's extension runs";
        }
    }

    // Starts the app as the desktop starts it: the X11 platform plugin through XWayland, with
    // the session's variables, the desktop's own bus (sway has none: a private one).
    void startApp() {
        const std::string busAddress = session->environment().contains("DBUS_SESSION_BUS_ADDRESS")
                                           ? session->variable("DBUS_SESSION_BUS_ADDRESS")
                                           : bus.address();
        variables = testing_support::appEnvironment(session->variable("DISPLAY"), home, busAddress);
        for (const char* name : {"SWAYSOCK", "XAUTHORITY"}) {
            if (session->environment().contains(name)) {
                variables[name] = session->variable(name);
            }
        }
        // The app keeps its runtime folder of its own (sway's belongs to the user it runs as).
        variables["WAYLAND_DISPLAY"] =
            (std::filesystem::path(session->variable("XDG_RUNTIME_DIR")) / session->variable("WAYLAND_DISPLAY"))
                .string();
        variables["XDG_SESSION_TYPE"] = "wayland";
        variables["XDG_CURRENT_DESKTOP"] = GetParam().name;
        // The desktop's settings in the app's own configuration folder, where GNOME's settings
        // daemon of the test reads them too.
        variables["GSETTINGS_BACKEND"] = "keyfile";
        testing_support::writeSettingsForAPlainPill(home);
        app = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{(programs / "DovuNotch").string()}, variables, (home / "app.log").string());
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] { return probe->isShown(island); }, 8000ms)) << appLog();
    }
    std::string appLog() const { return testing_support::appLog(home); }
    // The toggle as the desktop's hot key runs it.
    bool toggle() {
        testing_support::ChildProcess tool({(programs / "orvonotch-cli").string(), "send", "toggle"}, variables,
                                           (home / "cli.log").string());
        return PrivateDesktopDisplay::waitFor([&] { return !tool.isRunning(); }) && WIFEXITED(tool.exitStatus()) &&
               WEXITSTATUS(tool.exitStatus()) == 0;
    }
    std::optional<platform::Rect> islandFrame() { return probe->shownFrame(island); }
    bool isOpen() {
        const auto frame = islandFrame();
        return frame && frame->height > 100;
    }
    bool isCollapsed() {
        const auto frame = islandFrame();
        return frame && frame->height < 100;
    }

    std::optional<testing_support::WaylandSession> session;
    testing_support::ScopedEnvironment environment;
    testing_support::PrivateSessionBus bus;
    testing_support::TemporaryDirectory home;
    std::optional<testing_support::DesktopProbe> probe;
    std::map<std::string, std::string> variables;
    std::unique_ptr<testing_support::ChildProcess> app;
};

} // namespace

TEST_P(WaylandDesktopTest, theNativeWindowGoingFullScreenHidesTheIslandAndLeavingFullScreenShowsIt) {
    startApp();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(session->setNativeWindowFullScreen(true));
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return !probe->isShown(island); }, 3000ms)) << appLog();
        ASSERT_TRUE(session->setNativeWindowFullScreen(false));
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return probe->isShown(island); }, 3000ms)) << appLog();
    }
}

// The pointer of the desktop's own, as a person's mouse: the compositor decides which surface
// gets it, and XWayland hears of it only over its own windows.
class WaylandPointerTest : public WaylandDesktopTest {
protected:
    // A spot of the native window below the island, on every desktop's placement of it.
    static constexpr platform::Point onTheNativeWindow{700, 400};

    void SetUp() override {
        WaylandDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        input.emplace(*session, GetParam().compositor);
        ASSERT_TRUE(input->usable()) << input->output();
        ASSERT_TRUE(input->move({1500, 900}));
        startApp();
        // Where the desktop puts the pill: GNOME Shell moves it below its top bar a moment after
        // it shows.
        const auto placed = settledIslandFrame();
        ASSERT_TRUE(placed);
        pill = *placed;
    }
    // The island's frame once it stays put.
    std::optional<platform::Rect> settledIslandFrame() {
        std::optional<platform::Rect> last;
        const bool settled = PrivateDesktopDisplay::waitFor(
            [&] {
                const auto now = islandFrame();
                const bool same = now && now == last;
                last = now;
                std::this_thread::sleep_for(300ms);
                return same;
            },
            5000ms);
        return settled ? last : std::nullopt;
    }
    // Glides in small steps from `from` to `to`, as a hand does.
    bool glide(platform::Point from, platform::Point to) {
        constexpr int steps = 8;
        for (int step = 0; step <= steps; ++step) {
            if (!input->move({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps})) {
                return false;
            }
        }
        return true;
    }
    bool hoverOpens() {
        return glide({pill.midX() - 60, pill.maxY() + 60}, pill.center()) &&
               PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, 2000ms);
    }

    std::optional<testing_support::WaylandInput> input;
    platform::Rect pill;
};

// Hover on every desktop, also where it grows the pill to its own least size (sway).
class WaylandHoverTest : public WaylandPointerTest {};

TEST_P(WaylandHoverTest, hoverOpensTheIslandWhereTheDesktopPlacedIt) {
    EXPECT_TRUE(hoverOpens()) << appLog();
}

TEST_P(WaylandPointerTest, aClickOnTheNativeWindowCollapsesTheIslandTheHotKeyOpened) {
    ASSERT_TRUE(glide({1500, 900}, onTheNativeWindow));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(toggle()) << appLog();
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, 2000ms)) << appLog();
        ASSERT_TRUE(input->click());
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 2000ms)) << appLog();
    }
}

// The pointer goes from the island straight onto the native window: on KWin and GNOME Shell the
// island's X window hears no leave, the compositor tells.
class WaylandLeaveTest : public WaylandPointerTest {};

TEST_P(WaylandLeaveTest, anIslandOpenedByHoverClosesWhenThePointerGoesOntoTheNativeWindowAndOpensOnItsReturn) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(hoverOpens()) << appLog();
        const auto open = settledIslandFrame();
        ASSERT_TRUE(open && isOpen());
        const platform::Point below{open->midX(), open->maxY() + 80};
        ASSERT_TRUE(glide(open->center(), below));
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 2000ms)) << appLog();
        ASSERT_TRUE(glide(below, {pill.midX() - 60, pill.maxY() + 60}));
    }
}

// The hot key through the desktop's own shortcuts, with the native window focused by a click.
class WaylandHotKeyTest : public WaylandPointerTest {};

TEST_P(WaylandHotKeyTest, theHotKeyTogglesTheIslandWithTheNativeWindowFocused) {
    ASSERT_TRUE(glide({1500, 900}, onTheNativeWindow));
    ASSERT_TRUE(input->click());
    const auto pressHotKey = [&] { return input->chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_N}); };
    std::unique_ptr<testing_support::ChildProcess> settingsDaemon;
    if (std::string(GetParam().compositor) == "gnome-shell") {
        // GNOME's settings daemon runs the command of a custom shortcut once the Shell grabbed
        // its keys for it, a moment after it starts.
        const std::filesystem::path mediaKeys = "/usr/libexec/gsd-media-keys";
        ASSERT_TRUE(std::filesystem::exists(mediaKeys)) << "scripts/install-deps.sh installs it";
        settingsDaemon = std::make_unique<testing_support::ChildProcess>(std::vector<std::string>{mediaKeys.string()},
                                                                         variables, (home / "media-keys.log").string());
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor(
            [&] { return pressHotKey() && PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, 500ms); }, 10000ms))
            << appLog();
        ASSERT_TRUE(pressHotKey());
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 2000ms)) << appLog();
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(pressHotKey());
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, 2000ms)) << appLog();
        ASSERT_TRUE(pressHotKey());
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 2000ms)) << appLog();
    }
}

// KWin's global shortcuts, and GNOME's custom shortcut; sway runs the toggle from a line of
// its configuration that the user adds.
INSTANTIATE_TEST_SUITE_P(Desktops, WaylandHotKeyTest,
                         testing::Values(Desktop{"kwin", "KDE"}, Desktop{"gnome-shell", "GNOME"}), testName);

// Not yet on sway: there a hover finds the island no more once it has opened and closed.
INSTANTIATE_TEST_SUITE_P(Desktops, WaylandLeaveTest,
                         testing::Values(Desktop{"kwin", "KDE"}, Desktop{"gnome-shell", "GNOME"}), testName);

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandHoverTest,
                         testing::Values(Desktop{"sway", "sway"}, Desktop{"kwin", "KDE"},
                                         Desktop{"gnome-shell", "GNOME"}),
                         testName);

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandPointerTest,
                         testing::Values(Desktop{"sway", "sway"}, Desktop{"kwin", "KDE"},
                                         Desktop{"gnome-shell", "GNOME"}),
                         testName);

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandDesktopTest,
                         testing::Values(Desktop{"sway", "sway"}, Desktop{"kwin", "KDE"},
                                         Desktop{"gnome-shell", "GNOME"}),
                         testName);
