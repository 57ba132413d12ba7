// The running app in headless Wayland desktops (sway, KWin, GNOME Shell), through their XWayland
// as it runs there, beside a native window; checked from outside through that XWayland.
#include "NotchAppSession.hpp"
#include "Platform/UI/Qt/GnomeShellDesktopWindows.hpp"
#include "Platform/UI/Windowing/SwayIpcSocket.hpp"
#include "support/ChildProcess.hpp"
#include "support/DesktopProbe.hpp"
#include "support/PrivateDesktopDisplay.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaylandInput.hpp"
#include "support/WaylandSession.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <linux/input-event-codes.h>
#include <sys/stat.h>
#include <unistd.h>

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

    // Starts the app as the desktop starts it: the X11 platform plugin through XWayland, as the
    // desktop's user in its runtime folder (where the commands of sway's key bindings find the
    // app), with the session's variables and the desktop's own bus (sway has none: a private one).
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
        const std::filesystem::path runtime = session->variable("XDG_RUNTIME_DIR");
        variables["XDG_RUNTIME_DIR"] = runtime.string();
        variables["WAYLAND_DISPLAY"] = (runtime / session->variable("WAYLAND_DISPLAY")).string();
        variables["XDG_SESSION_TYPE"] = "wayland";
        variables["XDG_CURRENT_DESKTOP"] = GetParam().name;
        // The desktop's settings in the app's own configuration folder, where GNOME's settings
        // daemon of the test reads them too.
        variables["GSETTINGS_BACKEND"] = "keyfile";
        testing_support::writeSettingsForAPlainPill(home);
        struct stat owner {};
        ASSERT_EQ(::stat(runtime.c_str(), &owner), 0) << runtime;
        desktopUser = owner.st_uid;
        desktopGroup = owner.st_gid;
        if (desktopUser != ::geteuid()) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
                ASSERT_EQ(::lchown(entry.path().c_str(), desktopUser, desktopGroup), 0) << entry.path();
            }
            ASSERT_EQ(::chown(home.path().c_str(), desktopUser, desktopGroup), 0);
        }
        app = std::make_unique<testing_support::ChildProcess>(asTheDesktopsUser({(programs / "DovuNotch").string()}),
                                                              variables, (home / "app.log").string());
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] { return probe->isShown(island); }, 8000ms)) << appLog();
    }
    std::string appLog() const { return testing_support::appLog(home); }
    // `command` run as the desktop's user (sway refuses root: nobody, when the tests run as root).
    std::vector<std::string> asTheDesktopsUser(std::vector<std::string> command) const {
        if (desktopUser != ::geteuid()) {
            command.insert(command.begin(), {"setpriv", "--reuid=" + std::to_string(desktopUser),
                                             "--regid=" + std::to_string(desktopGroup), "--clear-groups", "--"});
        }
        return command;
    }
    // The toggle as the desktop's hot key runs it.
    bool toggle() {
        testing_support::ChildProcess tool(asTheDesktopsUser({(programs / "orvonotch-cli").string(), "send", "toggle"}),
                                           variables, (home / "cli.log").string());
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
    // Open to the desktop's user, who may not be the tests'.
    testing_support::PrivateSessionBus bus{testing_support::BusAudience::everyone};
    testing_support::TemporaryDirectory home;
    uid_t desktopUser = ::geteuid();
    gid_t desktopGroup = ::getegid();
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
    // From where the pointer starts onto the native window. The way may cross the pill (sway
    // centres it), and XWayland keeps its pointer where the app's window last saw it (the
    // screen's centre at first): an island that opened on the way closes once the pointer is off.
    bool glideOntoTheNativeWindow() {
        return glide({1500, 900}, onTheNativeWindow) &&
               PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 3000ms);
    }
    bool hoverOpens() {
        if (!glide({pill.midX() - 60, pill.maxY() + 60}, pill.center())) {
            return false;
        }
        // A desktop busy with other tests may hand the moves on late.
        if (PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, hoverWait)) {
            return true;
        }
        // A busy desktop may place the pill again after it first held still: the hover is tried
        // once more where it is now, and only then is a miss a miss.
        const auto placed = settledIslandFrame();
        if (!placed || *placed == pill) {
            return false;
        }
        pill = *placed;
        return glide({pill.midX() - 60, pill.maxY() + 60}, pill.center()) &&
               PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, hoverWait);
    }
    static constexpr auto hoverWait = std::chrono::milliseconds(5000);

    std::optional<testing_support::WaylandInput> input;
    platform::Rect pill;
};

// Hover on every desktop, also where it grows the pill to its own least size (sway).
class WaylandHoverTest : public WaylandPointerTest {};

TEST_P(WaylandHoverTest, hoverOpensTheIslandWhereTheDesktopPlacedIt) {
    const bool opened = hoverOpens();
    const auto frame = islandFrame().value_or(platform::Rect{});
    EXPECT_TRUE(opened) << "hovered the pill at " << pill.x << "," << pill.y << " " << pill.width << "x" << pill.height
                        << ", the island is at " << frame.x << "," << frame.y << " " << frame.width << "x"
                        << frame.height << "\n"
                        << appLog();
}

TEST_P(WaylandPointerTest, aClickOnTheNativeWindowCollapsesTheIslandTheHotKeyOpened) {
    ASSERT_TRUE(glideOntoTheNativeWindow());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(toggle()) << appLog();
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, 2000ms)) << appLog();
        ASSERT_TRUE(input->click());
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 2000ms)) << appLog();
    }
}

// The pointer goes from the island straight onto the native window, then straight down (the
// empty desktop on KWin and GNOME Shell): there the island's X window hears no leave, the
// compositor tells.
TEST_P(WaylandHoverTest, anIslandOpenedByHoverClosesWhenThePointerGoesOntoANativeSurfaceAndOpensOnItsReturn) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(hoverOpens()) << appLog();
        const auto open = settledIslandFrame();
        ASSERT_TRUE(open && isOpen());
        const platform::Point away = round == 0 ? onTheNativeWindow : platform::Point{open->midX(), open->maxY() + 80};
        ASSERT_TRUE(glide(open->center(), away));
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 2000ms)) << appLog();
        ASSERT_TRUE(glide(away, {pill.midX() - 60, pill.maxY() + 60}));
    }
}

// The hot key through the desktop's own shortcuts, with the native window focused by a click.
class WaylandHotKeyTest : public WaylandPointerTest {};

TEST_P(WaylandHotKeyTest, theHotKeyTogglesTheIslandWithTheNativeWindowFocused) {
    ASSERT_TRUE(glideOntoTheNativeWindow());
    ASSERT_TRUE(input->click());
    const auto pressHotKey = [&] { return input->chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_N}); };
    std::unique_ptr<testing_support::ChildProcess> settingsDaemon;
    if (std::string(GetParam().compositor) == "sway") {
        // The line the preferences show, added as a user adds it to sway's configuration; sway
        // runs its command as its own user, in its own session.
        ASSERT_TRUE(std::filesystem::exists("/usr/bin/wtype")) << "scripts/install-deps.sh installs it";
        platform::ui::SwayIpcSocket sway(session->variable("SWAYSOCK"));
        platform::ui::SwayIpcMessageReader reader;
        const auto added =
            sway.ask({platform::ui::SwayIpcMessage::runCommand,
                      "bindsym --no-repeat Ctrl+Mod1+n exec " + (programs / "orvonotch-cli").string() + " send toggle"},
                     reader);
        ASSERT_TRUE(added &&
                    nlohmann::json::parse(*added, nullptr, false) == nlohmann::json::parse(R"([{"success":true}])"))
            << added.value_or("no answer");
    }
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
    if (std::string(GetParam().compositor) == "sway") {
        // Keys held past sway's key-repeat delay (600 ms) open the island once: sway runs a
        // binding again at each key repeat unless the line says otherwise.
        const auto holdHotKey = [&] { return input->chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_N}, 1500ms); };
        ASSERT_TRUE(holdHotKey());
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isOpen(); }, 2000ms)) << appLog();
        EXPECT_FALSE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 1000ms)) << appLog();
        ASSERT_TRUE(holdHotKey());
        EXPECT_TRUE(PrivateDesktopDisplay::waitFor([&] { return isCollapsed(); }, 2000ms)) << appLog();
    }
}

const auto everyDesktop =
    testing::Values(Desktop{"sway", "sway"}, Desktop{"kwin", "KDE"}, Desktop{"gnome-shell", "GNOME"});

// KWin's global shortcuts, GNOME's custom shortcut, and on sway a line of its configuration that
// the user adds.
INSTANTIATE_TEST_SUITE_P(Desktops, WaylandHotKeyTest, everyDesktop, testName);

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandHoverTest, everyDesktop, testName);

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandPointerTest, everyDesktop, testName);

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandDesktopTest, everyDesktop, testName);
