// The running app on a desktop with a window manager: the pointer's clicks and hover, full
// screen, monitors and their scale factors, checked from outside the app.
#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "NotchAppSession.hpp"
#include "support/ChildProcess.hpp"
#include "support/DesktopProbe.hpp"
#include "support/FakeKGlobalAccel.hpp"
#include "support/PrivateDesktopDisplay.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/XTestKeyboard.hpp"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Rect;
using testing_support::PrivateDesktopDisplay;

namespace {

const std::filesystem::path programs = DOVU_BUNDLE_EXECUTABLES;

// The bound every desktop change is held to; the app usually answers within a tenth of it.
constexpr auto promptly = 1000ms;

// How long `condition` took to hold, if it held within the bound.
std::optional<std::chrono::milliseconds> timeUntil(const std::function<bool()>& condition,
                                                   std::chrono::milliseconds limit = promptly) {
    const auto start = std::chrono::steady_clock::now();
    if (!PrivateDesktopDisplay::waitFor(condition, limit)) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Figures for the record, beside the assertions' generous bounds.
void report(const std::string& what, std::optional<std::chrono::milliseconds> took) {
    std::cout << "[ figure   ] " << what << ": " << (took ? std::to_string(took->count()) + " ms" : "not within 1 s")
              << std::endl;
}

class DesktopTest : public testing::Test {
protected:
    static constexpr const char* island = "DovuNotch";

    explicit DesktopTest(PrivateDesktopDisplay::Options options = {.windowManager = true}) : desktop(options) {}

    void SetUp() override {
        if (!std::filesystem::exists(programs / "DovuNotch") || desktop.display().empty() || !bus.started()) {
            GTEST_SKIP() << "needs the built app, Xvnc, openbox and dbus-daemon";
        }
        probe.emplace(desktop.display());
    }

    // Starts the app with the pointer out of the way and waits for its pill.
    void startApp(const std::map<std::string, std::string>& extra = {}) {
        auto environment = testing_support::appEnvironment(desktop.display(), home, bus.address());
        testing_support::writeSettingsForAPlainPill(home);
        environment.insert(extra.begin(), extra.end());
        app = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{(programs / "DovuNotch").string()}, environment, (home / "app.log").string());
        ASSERT_TRUE(timeUntil([&] { return probe->isShown(island); }, 8000ms)) << appLog();
        pill = *probe->shownFrame(island);
    }
    std::string appLog() const { return testing_support::appLog(home); }
    // Whether the island stays as it is for a while (nothing to wait for: a change would be late).
    bool staysShown(bool shown) {
        return !timeUntil([&] { return probe->isShown(island) != shown; }, 400ms);
    }
    bool islandFrameIs(const Rect& frame) { return probe->shownFrame(island) == frame; }
    bool islandFrameIsNot(const Rect& frame) {
        const auto now = probe->shownFrame(island);
        return now && *now != frame;
    }

    PrivateDesktopDisplay desktop;
    testing_support::PrivateSessionBus bus;
    testing_support::TemporaryDirectory home;
    std::optional<testing_support::DesktopProbe> probe;
    std::unique_ptr<testing_support::ChildProcess> app;
    Rect pill;
};

} // namespace

TEST_F(DesktopTest, anInstantClickOutsideCollapsesTheOpenIslandEveryTime) {
    probe->movePointer({1500, 900});
    startApp();
    const auto geometry = notch::NotchGeometryCalculator::calculate(
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, std::nullopt, std::nullopt, 0}, notch::NotchSettings{});
    ASSERT_EQ(pill, geometry.collapsedRect);
    testing_support::XTestKeyboard keyboard(desktop.display());
    ASSERT_TRUE(keyboard.available());

    struct Case {
        const char* name;
        bool movesFirst;
        int attempts;
    };
    const Case cases[] = {
        {"the pointer at rest", false, 20},
        // The tap comes while the app pauses its watch of the moves that came just before.
        {"the pointer tapping where it just arrived", true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int collapsed = 0;
        for (int attempt = 0; attempt < c.attempts; ++attempt) {
            SCOPED_TRACE(attempt);
            // Opened by the hot key: the pointer stays where it is, outside.
            ASSERT_TRUE(keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
            ASSERT_TRUE(timeUntil([&] { return islandFrameIs(geometry.expandedRect); })) << appLog();
            if (c.movesFirst) {
                probe->movePointer({1500.0 + 40 * (attempt % 2), 900});
            }
            probe->instantClick();
            collapsed += timeUntil([&] { return islandFrameIs(pill); }) ? 1 : 0;
        }
        EXPECT_EQ(collapsed, c.attempts) << appLog();
    }
}

// In a Wayland session KDE's global shortcuts answer the registration while the app runs on:
// the log says the hot key is registered only once the desktop has granted it.
TEST_F(DesktopTest, aHotKeyTheDesktopIsSlowToGrantIsLoggedOnceItIsGranted) {
    testing_support::FakeKGlobalAccel kde(bus.address());
    kde.holdAnswers();
    probe->movePointer({1500, 900});
    startApp({{"XDG_SESSION_TYPE", "wayland"}});
    ASSERT_TRUE(timeUntil([&] { return kde.waitingAnswers() > 0; }, 8000ms)) << appLog();
    probe->movePointer({pill.midX(), pill.midY()});
    EXPECT_TRUE(timeUntil([&] { return islandFrameIsNot(pill); })) << "the island opens meanwhile";
    EXPECT_EQ(appLog().find("hotkey Ctrl+Alt+N"), std::string::npos) << appLog();

    kde.answer();
    EXPECT_TRUE(
        timeUntil([&] { return appLog().find("Global hotkey Ctrl+Alt+N registered") != std::string::npos; }, 5000ms))
        << appLog();
}

TEST_F(DesktopTest, aHotKeyTheDesktopRefusesIsWarnedOfAndNeverLoggedAsRegistered) {
    testing_support::FakeKGlobalAccel kde(bus.address());
    kde.heldByAnother.insert(0x0C00004E);
    startApp({{"XDG_SESSION_TYPE", "wayland"}});
    EXPECT_TRUE(timeUntil(
        [&] {
            return appLog().find("Could not register global hotkey Ctrl+Alt+N (may conflict with another app)") !=
                   std::string::npos;
        },
        5000ms))
        << appLog();
    EXPECT_EQ(appLog().find("Global hotkey Ctrl+Alt+N registered"), std::string::npos) << appLog();
}

TEST_F(DesktopTest, aFocusedWindowGoingFullScreenHidesTheIslandUntilItLeavesOrCloses) {
    startApp();
    const xcb_window_t window = probe->openWindow("Player", {300, 300, 640, 360});
    ASSERT_TRUE(timeUntil([&] { return probe->isActive(window); }, 3000ms)) << "the window manager focused it";
    const std::string id = std::to_string(window);

    ASSERT_TRUE(desktop.run({"wmctrl", "-i", "-r", id, "-b", "add,fullscreen"}));
    const auto hidden = timeUntil([&] { return !probe->isShown(island); });
    report("hidden after the focused window went full screen", hidden);
    EXPECT_TRUE(hidden) << appLog();

    ASSERT_TRUE(desktop.run({"wmctrl", "-i", "-r", id, "-b", "remove,fullscreen"}));
    const auto shown = timeUntil([&] { return probe->isShown(island); });
    report("shown after it left full screen", shown);
    EXPECT_TRUE(shown) << appLog();

    ASSERT_TRUE(desktop.run({"wmctrl", "-i", "-r", id, "-b", "add,fullscreen"}));
    ASSERT_TRUE(timeUntil([&] { return !probe->isShown(island); }));
    // Closed with nothing else open: no other window takes the focus.
    probe->closeWindow(window);
    const auto back = timeUntil([&] { return probe->isShown(island); });
    report("shown after the full-screen window closed", back);
    EXPECT_TRUE(back) << appLog();
}

TEST_F(DesktopTest, onlyAFullScreenWindowOnTheIslandsOwnMonitorCounts) {
    // Two monitors side by side; the island lives on the left, primary one.
    ASSERT_TRUE(desktop.run({"xrandr", "--fb", "3840x1080"}));
    ASSERT_TRUE(desktop.run({"xrandr", "--setmonitor", "*L", "1920/508x1080/286+0+0", "none"}));
    ASSERT_TRUE(desktop.run({"xrandr", "--setmonitor", "R", "1920/508x1080/286+1920+0", "VNC-0"}));
    startApp();
    ASSERT_LT(pill.x, 1920);

    const xcb_window_t window = probe->openWindow("Player", {2200, 300, 640, 360});
    ASSERT_TRUE(timeUntil([&] { return probe->isActive(window); }, 3000ms));
    ASSERT_TRUE(desktop.run({"wmctrl", "-i", "-r", std::to_string(window), "-b", "add,fullscreen"}));
    ASSERT_TRUE(timeUntil([&] { return probe->shownFrame("Player") == Rect{1920, 0, 1920, 1080}; }));
    EXPECT_TRUE(staysShown(true)) << "full screen on the other monitor";

    // The island's monitor goes; it moves onto the one with the full-screen window.
    ASSERT_TRUE(desktop.run({"xrandr", "--delmonitor", "L"}));
    const auto hidden = timeUntil([&] { return !probe->isShown(island); });
    report("hidden after its monitor went, onto one with a full-screen window", hidden);
    EXPECT_TRUE(hidden) << appLog();

    // The monitor comes back: the island moves off the full-screen window and shows again.
    ASSERT_TRUE(desktop.run({"xrandr", "--setmonitor", "*L", "1920/508x1080/286+0+0", "none"}));
    const auto shown = timeUntil([&] { return probe->isShown(island); });
    report("shown again on its own monitor", shown);
    EXPECT_TRUE(shown) << appLog();
    EXPECT_EQ(probe->shownFrame(island), pill);
}

TEST_F(DesktopTest, hoverAndClicksFindThePillWithMixedScaleFactors) {
    ASSERT_TRUE(desktop.run({"xrandr", "--fb", "3840x1080"}));
    ASSERT_TRUE(desktop.run({"xrandr", "--setmonitor", "*L", "1920/508x1080/286+0+0", "none"}));
    ASSERT_TRUE(desktop.run({"xrandr", "--setmonitor", "R", "1920/508x1080/286+1920+0", "VNC-0"}));
    struct Case {
        const char* name;
        const char* factors;
    };
    const Case cases[] = {
        {"the island's monitor at 1, the other at 2", "L=1;R=2"},
        {"the island's monitor at 2, the other at 1", "L=2;R=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe->movePointer({1500, 900});
        startApp({{"QT_SCREEN_SCALE_FACTORS", c.factors}});
        ASSERT_LT(pill.x + pill.width, 1920);
        // The pill shows a moment before the app watches the pointer, and a pointer that is on
        // the pill by then counts as resting there, not as coming.
        std::this_thread::sleep_for(300ms);

        probe->movePointer(pill.center());
        const auto opened = timeUntil([&] { return islandFrameIsNot(pill); });
        report(std::string("hover opened the pill, ") + c.name, opened);
        EXPECT_TRUE(opened) << appLog();

        // A press over the open island is no click outside (the island's views take only the
        // left button, so the right one presses nothing there).
        std::this_thread::sleep_for(400ms);
        const Rect open = *probe->shownFrame(island);
        probe->movePointer(open.center());
        probe->instantClick(3);
        EXPECT_TRUE(!timeUntil([&] { return !islandFrameIs(open); }, 400ms)) << appLog();
        app.reset();
        ASSERT_TRUE(timeUntil([&] { return !probe->isShown(island); }, 5000ms));
    }
}

namespace {

// How the pointer gets somewhere: a device's move (XTEST, as a mouse does) or a warp, which
// the X server reports to the windows it crosses alone.
struct Hand {
    const char* name;
    bool warps;
};
constexpr Hand hands[] = {{"moved", false}, {"warped", true}};

// The island's hover judged from outside: opening over the pill and closing once the pointer
// glides away, each reported and held to the desktop bound.
class HoverTest : public DesktopTest {
protected:
    explicit HoverTest(PrivateDesktopDisplay::Options options = {.windowManager = true}) : DesktopTest(options) {}

    void put(const Hand& hand, platform::Point point) {
        if (hand.warps) {
            probe->warpPointer(point);
        } else {
            probe->movePointer(point);
        }
    }
    // Hovers `spot` of the pill: whether the island opened within the bound.
    bool opensOver(const Hand& hand, platform::Point spot, const std::string& what) {
        put(hand, spot);
        const auto opened = timeUntil([&] { return islandFrameIsNot(pill); });
        report(std::string("opened, ") + hand.name + ", " + what, opened);
        return opened.has_value();
    }
    // The session the app is told it runs in: under Wayland its X server sees the pointer
    // only over its own windows.
    struct Session {
        const char* type;
        bool isWayland;
    };
    // Runs `body` once for the app started in each session, with the pointer out of the way.
    void inEachSession(const std::function<void(const Session&)>& body) {
        for (const Session session : {Session{"x11", false}, Session{"wayland", true}}) {
            SCOPED_TRACE(session.type);
            probe->movePointer({1500, 900});
            startApp({{"XDG_SESSION_TYPE", session.type}});
            body(session);
            app.reset();
            ASSERT_TRUE(timeUntil([&] { return !probe->isShown(island); }, 5000ms));
        }
    }
    // Glides along `path`, one step every 12 ms as a quick hand does: whether the island
    // closed within the bound after the last step.
    bool closesAfterGlide(const Hand& hand, const std::vector<platform::Point>& path, const std::string& what) {
        for (const auto step : path) {
            put(hand, step);
            std::this_thread::sleep_for(12ms);
        }
        const auto closed = timeUntil([&] { return islandFrameIs(pill); });
        report(std::string("closed, ") + hand.name + ", " + what, closed);
        return closed.has_value();
    }
};

} // namespace

TEST_F(HoverTest, theIslandOpensAndClosesOnEveryPathAndOnTheSamePixelAgain) {
    probe->movePointer({1500, 900});
    startApp();
    std::this_thread::sleep_for(300ms);
    const platform::Point spot{pill.midX(), pill.midY()};
    struct Path {
        const char* name;
        std::vector<platform::Point> steps;
    };
    const Path paths[] = {
        {"down and away", {{960, 50}, {960, 70}, {960, 100}, {960, 150}, {960, 200}, {960, 300}, {960, 700}}},
        {"along the top edge", {{960, 3}, {1100, 3}, {1300, 3}, {1500, 3}, {1700, 3}, {1900, 3}}},
        {"aslant", {{1000, 40}, {1100, 100}, {1200, 150}, {1300, 250}, {1500, 400}, {1700, 700}}},
    };
    for (const auto& hand : hands) {
        SCOPED_TRACE(hand.name);
        for (const auto& path : paths) {
            SCOPED_TRACE(path.name);
            // Every opening starts on the pixel where the last one did.
            ASSERT_TRUE(opensOver(hand, spot, path.name)) << appLog();
            // Fully open first: the glide starts from the island as the user sees it.
            ASSERT_TRUE(timeUntil([&] { return probe->shownFrame(island)->height > 100; })) << appLog();
            std::this_thread::sleep_for(300ms);
            EXPECT_TRUE(closesAfterGlide(hand, path.steps, path.name)) << appLog();
        }
    }
}

TEST_F(HoverTest, hoverFindsThePillWhereTheWindowManagerMovedIt) {
    probe->movePointer({1500, 900});
    startApp();
    std::this_thread::sleep_for(300ms);
    const Rect asked = pill;
    const Rect moved{pill.x, 300, pill.width, pill.height};
    const auto isOpen = [&] {
        const auto frame = probe->shownFrame(island);
        return frame && frame->height > 100;
    };
    for (const auto& hand : hands) {
        SCOPED_TRACE(hand.name);
        ASSERT_TRUE(probe->moveShownWindow(island, moved.origin()));
        ASSERT_TRUE(timeUntil([&] { return islandFrameIs(moved); })) << "openbox moved it";
        put(hand, asked.center());
        EXPECT_FALSE(timeUntil(isOpen, 600ms)) << "where the pill was asked for, nothing";

        // The island opens where the app asks for it, away from the pointer, and closes again.
        put(hand, moved.center());
        const auto opened = timeUntil(isOpen);
        report(std::string("opened, ") + hand.name + ", where the pill was moved", opened);
        EXPECT_TRUE(opened) << appLog();
        put(hand, {1500, 900});
        ASSERT_TRUE(timeUntil([&] { return islandFrameIs(asked); })) << appLog();
        // Settled: the app asks for its frame once more at the end of the resize.
        std::this_thread::sleep_for(400ms);
    }
}

TEST_F(HoverTest, inAWaylandSessionTheIslandsOwnLeaveClosesItWhereverThePointerStayed) {
    // Where the X server knows the pointer everywhere, a window over the island does not hide
    // that the pointer is over the island's area too.
    inEachSession([&](const Session& session) {
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(opensOver(hands[0], pill.center(), std::string("in a session of ") + session.type)) << appLog();
        ASSERT_TRUE(timeUntil([&] { return probe->shownFrame(island)->height > 100; })) << appLog();
        const Rect open = *probe->shownFrame(island);
        std::this_thread::sleep_for(300ms);

        // A surface of the compositor over the island, as a native window stands beside it.
        const xcb_window_t cover = probe->openCover({open.x + 40, open.y + 40, 120, 80});
        probe->movePointer({open.x + 100, open.y + 80});
        const auto closed = timeUntil([&] { return islandFrameIs(pill); });
        report(std::string("closed on leaving for the cover, ") + session.type, closed);
        EXPECT_EQ(closed.has_value(), session.isWayland) << appLog();
        probe->closeWindow(cover);
    });
}

TEST_F(HoverTest, inAWaylandSessionAnIslandOpenedByTheHotKeyClosesWhenAnotherWindowTakesTheFocus) {
    // Under X11 a click elsewhere is seen as such; the focus stays with the user's window.
    inEachSession([&](const Session& session) {
        testing_support::XTestKeyboard keyboard(desktop.display());
        ASSERT_TRUE(keyboard.available());
        // A Wayland session's way is worked out with the desktop after the pill shows: each launch
        // in the log has its registration once the key is there.
        const auto count = [&](const std::string& text) {
            const std::string log = appLog();
            std::size_t found = 0;
            for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
                ++found;
            }
            return found;
        };
        ASSERT_TRUE(timeUntil([&] { return count("Global hotkey Ctrl+Alt+N registered") == count(") launched ("); }))
            << appLog();
        ASSERT_TRUE(keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}));
        const Rect open =
            notch::NotchGeometryCalculator::calculate(
                {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, std::nullopt, std::nullopt, 0}, notch::NotchSettings{})
                .expandedRect;
        ASSERT_TRUE(timeUntil([&] { return islandFrameIs(open); })) << appLog();
        EXPECT_EQ(static_cast<bool>(timeUntil([&] { return probe->isActive(island); })), session.isWayland) << appLog();

        const xcb_window_t window = probe->openWindow("Editor", {300, 400, 640, 360});
        ASSERT_TRUE(timeUntil([&] { return probe->isActive(window); }, 3000ms)) << "the window manager focused it";
        const auto closed = timeUntil([&] { return islandFrameIs(pill); });
        report(std::string("closed when another window took the focus, ") + session.type, closed);
        EXPECT_EQ(closed.has_value(), session.isWayland) << appLog();
        EXPECT_EQ(islandFrameIs(open), !session.isWayland);
        probe->closeWindow(window);
    });
}

class WideHoverTest : public HoverTest {
protected:
    WideHoverTest() : HoverTest({.width = 3840, .windowManager = true}) {}
};

TEST_F(WideHoverTest, hoverOpensTheIslandOnAPrimaryMonitorOfAnotherScaleChosenWhileItRuns) {
    // One output over both monitors, so that the pointer reaches either.
    ASSERT_TRUE(desktop.run({"xrandr", "--setmonitor", "*L", "1920/508x1080/286+0+0", "none"}));
    ASSERT_TRUE(desktop.run({"xrandr", "--setmonitor", "R", "1920/508x1080/286+1920+0", "VNC-0"}));
    probe->movePointer({1500, 900});
    startApp({{"QT_SCREEN_SCALE_FACTORS", "L=1;R=2"}});
    ASSERT_LT(pill.maxX(), 1920);

    ASSERT_TRUE(desktop.run({"xrandr", "--output", "VNC-0", "--primary"}));
    // The pill at the top centre of R in its pixels: twice its points.
    pill = {1920 + (960 - 188) / 2 * 2, 12, 188 * 2, 28 * 2};
    ASSERT_TRUE(timeUntil([&] { return islandFrameIs(pill); }, 3000ms)) << appLog();
    const platform::Point spot{pill.midX(), pill.midY()};
    for (const auto& hand : hands) {
        SCOPED_TRACE(hand.name);
        for (int attempt = 0; attempt < 3; ++attempt) {
            SCOPED_TRACE(attempt);
            EXPECT_TRUE(opensOver(hand, spot, "on the new primary monitor")) << appLog();
            put(hand, {3500, 900});
            ASSERT_TRUE(timeUntil([&] { return islandFrameIs(pill); })) << appLog();
        }
    }
}

TEST_F(DesktopTest, theIslandFollowsTheDesktopsAnimationSettingWhileItRuns) {
    // GNOME's setting lives in GSettings' key file in the app's own home, changed with the
    // desktop's own tool as a user would; no settings portal answers on the test's bus.
    const auto schemas = home / "schemas";
    const std::map<std::string, std::string> settings{{"XDG_CONFIG_HOME", (home / "config").string()},
                                                      {"GSETTINGS_BACKEND", "keyfile"},
                                                      {"GSETTINGS_SCHEMA_DIR", schemas.string()}};
    const auto tool = [&](const std::vector<std::string>& command) {
        testing_support::ChildProcess run(command, settings, (home / "tools.log").string());
        return PrivateDesktopDisplay::waitFor([&] { return !run.isRunning(); }) && WIFEXITED(run.exitStatus()) &&
               WEXITSTATUS(run.exitStatus()) == 0;
    };
    std::filesystem::create_directories(schemas);
    ASSERT_TRUE(tool({"glib-compile-schemas", "--strict", "--targetdir=" + schemas.string(),
                      std::string(DOVU_TEST_FIXTURES) + "/gsettings"}));
    const auto setAnimations = [&](bool enabled) {
        return tool(
            {"gsettings", "set", "org.gnome.desktop.interface", "enable-animations", enabled ? "true" : "false"});
    };
    probe->movePointer({1500, 900});
    startApp(settings);
    const Rect open =
        notch::NotchGeometryCalculator::calculate(
            {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, std::nullopt, std::nullopt, 0}, notch::NotchSettings{})
            .expandedRect;
    testing_support::XTestKeyboard keyboard(desktop.display());
    ASSERT_TRUE(keyboard.available());

    // Opens the island with the hot key and closes it again: whether its frame passed through
    // sizes between the pill and the open island on the way.
    const auto opensGradually = [&]() -> std::optional<bool> {
        bool between = false;
        const auto reaches = [&](const Rect& end) {
            return PrivateDesktopDisplay::waitFor([&] {
                const auto frame = probe->shownFrame(island);
                between = between || (frame && *frame != pill && *frame != open);
                return frame == end;
            });
        };
        if (!keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}) || !reaches(open)) {
            return std::nullopt;
        }
        const bool opening = between;
        if (!keyboard.chord({XK_Control_L, XK_Alt_L, XK_n}) || !reaches(pill)) {
            return std::nullopt;
        }
        return opening;
    };
    // A busy machine may draw a whole animation late, as one step: an animation counts when any
    // of a few openings shows one.
    const auto animatesWithinAFewOpenings = [&] {
        for (int opening = 0; opening < 5; ++opening) {
            if (opensGradually() == true) {
                return true;
            }
        }
        return false;
    };

    // The app says in its log when it has heard a change; openings are judged only after that,
    // since how a busy machine happens to draw one says nothing about what the app has heard.
    const auto hears = [&](const std::string& line) {
        return PrivateDesktopDisplay::waitFor([&] { return appLog().find(line) != std::string::npos; });
    };

    EXPECT_TRUE(animatesWithinAFewOpenings()) << appLog();
    ASSERT_TRUE(setAnimations(false));
    ASSERT_TRUE(hears("Reduced motion: the desktop turned animations off")) << appLog();
    // Every opening jumps straight to the open island.
    for (int opening = 0; opening < 3; ++opening) {
        EXPECT_EQ(opensGradually(), false) << opening;
    }
    ASSERT_TRUE(setAnimations(true));
    ASSERT_TRUE(hears("Reduced motion: the desktop turned animations on")) << appLog();
    EXPECT_TRUE(animatesWithinAFewOpenings()) << appLog();
}
