// The running app's tray icon in a task bar's tray, used with the pointer while a compositing
// manager starts and stops: every opening of its menu paints the items, its tip is dark and
// stays off the task bar, and without a compositor their rounded corners show what lies behind.
#include "NotchAppSession.hpp"
#include "ScreenReader.hpp"
#include "support/ChildProcess.hpp"
#include "support/DesktopProbe.hpp"
#include "support/PrivateDesktopDisplay.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using platform::Rect;
using testing_support::Pixel;
using testing_support::PrivateDesktopDisplay;
using testing_support::ScreenReader;

namespace {

const std::filesystem::path programs = DOVU_BUNDLE_EXECUTABLES;

class TrayTest : public testing::Test {
protected:
    TrayTest() : desktop({.windowManager = true}) {}

    void SetUp() override {
        for (const char* tool : {"/usr/bin/tint2", "/usr/bin/xcompmgr"}) {
            if (::access(tool, X_OK) != 0) {
                GTEST_SKIP() << tool << " is missing (scripts/install-deps.sh installs it)";
            }
        }
        if (!std::filesystem::exists(programs / "DovuNotch") || desktop.display().empty() || !bus.started()) {
            GTEST_SKIP() << "needs the built app, Xvnc, openbox and dbus-daemon";
        }
        probe.emplace(desktop.display());
        screen.emplace(desktop.display());
        // A white desktop, unlike any pixel of the menu.
        ASSERT_TRUE(desktop.run({"/usr/bin/xsetroot", "-solid", "white"}));
        // A task bar with a tray, its settings the package's own.
        taskBar = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{"/usr/bin/tint2"},
            std::map<std::string, std::string>{{"DISPLAY", desktop.display()},
                                               {"HOME", home.path().string()},
                                               {"XDG_CONFIG_HOME", (home / "bar").string()}},
            (home / "tint2.log").string());
        probe->movePointer({1500, 600});
        auto environment = testing_support::appEnvironment(desktop.display(), home, bus.address());
        testing_support::writeSettingsForAPlainPill(home);
        app = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{(programs / "DovuNotch").string()}, environment, (home / "app.log").string());
        ASSERT_TRUE(findIcon()) << testing_support::appLog(home);
    }

    // The tray icon: the app's small window inside the task bar. Qt makes it anew when a
    // compositor starts or stops (the tray's visual changes) and the bar docks it again, at the
    // same place: it is found once the same window has stayed there for a while.
    bool findIcon() {
        xcb_window_t seen = XCB_WINDOW_NONE;
        auto since = std::chrono::steady_clock::now();
        return PrivateDesktopDisplay::waitFor(
            [&] {
                for (const auto& shown : screen->appWindows()) {
                    if (shown.frame.width <= 64 && shown.frame.height <= 64 && shown.frame.y > 900) {
                        if (shown.window != seen) {
                            seen = shown.window;
                            since = std::chrono::steady_clock::now();
                        }
                        icon = shown.frame;
                        return std::chrono::steady_clock::now() - since > 1200ms;
                    }
                }
                return false;
            },
            10000ms);
    }

    // Right-clicks the icon and waits for the menu: the app's window that was not there before.
    std::optional<Rect> openMenu() {
        const std::vector<Rect> before = screen->appFrames();
        probe->movePointer(icon.center());
        probe->instantClick(3);
        std::optional<Rect> menu;
        PrivateDesktopDisplay::waitFor([&] {
            for (const Rect& frame : screen->appFrames()) {
                if (std::find(before.begin(), before.end(), frame) == before.end() && frame.height > 60) {
                    menu = frame;
                    return true;
                }
            }
            return false;
        });
        return menu;
    }
    void closeMenu(const Rect& menu) {
        probe->movePointer({menu.x - 200, menu.y - 200});
        probe->instantClick();
        PrivateDesktopDisplay::waitFor([&] {
            const auto shown = screen->appFrames();
            return std::find(shown.begin(), shown.end(), menu) == shown.end();
        });
    }

    // The menu's items show: light text on its dark ground.
    bool showsItems(const Rect& menu) {
        int light = 0;
        int dark = 0;
        for (const Pixel& pixel : screen->pixels(menu)) {
            light += pixel.red > 170 && pixel.green > 170 && pixel.blue > 170 ? 1 : 0;
            dark += pixel.red < 80 && pixel.green < 80 && pixel.blue < 80 ? 1 : 0;
        }
        const double area = menu.width * menu.height;
        return light > area / 100 && dark > area / 2;
    }
    // Waits for the painted items, as a person looking at the menu would.
    bool paintsItems(const Rect& menu) {
        return PrivateDesktopDisplay::waitFor([&] { return showsItems(menu); }, 3000ms);
    }

    PrivateDesktopDisplay desktop;
    testing_support::PrivateSessionBus bus;
    testing_support::TemporaryDirectory home;
    std::optional<testing_support::DesktopProbe> probe;
    std::optional<ScreenReader> screen;
    std::unique_ptr<testing_support::ChildProcess> taskBar;
    std::unique_ptr<testing_support::ChildProcess> app;
    Rect icon;
};

} // namespace

TEST_F(TrayTest, theMenuPaintsItsItemsEachTimeItOpensWhileACompositorStartsAndStops) {
    const auto compositing = [&] {
        auto* connection = xcb_connect(desktop.display().c_str(), nullptr);
        const char* name = "_NET_WM_CM_S0";
        auto* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        auto* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
        std::free(atom);
        xcb_disconnect(connection);
        return owned;
    };
    std::unique_ptr<testing_support::ChildProcess> compositor;
    const struct Step {
        const char* name;
        bool compositor;
    } steps[] = {{"without a compositor", false},
                 {"once more without", false},
                 {"after one started", true},
                 {"once more with it", true},
                 {"after it stopped", false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.compositor && !compositor) {
            compositor = std::make_unique<testing_support::ChildProcess>(
                std::vector<std::string>{"/usr/bin/xcompmgr"},
                std::map<std::string, std::string>{{"DISPLAY", desktop.display()}}, (home / "xcompmgr.log").string());
            ASSERT_TRUE(PrivateDesktopDisplay::waitFor(compositing));
        } else if (!step.compositor && compositor) {
            compositor.reset();
            ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] { return !compositing(); }));
        }
        ASSERT_TRUE(findIcon());
        const auto menu = openMenu();
        ASSERT_TRUE(menu) << testing_support::appLog(home);
        EXPECT_TRUE(paintsItems(*menu)) << testing_support::appLog(home);
        const Pixel corner = screen->pixel(menu->x, menu->y);
        closeMenu(*menu);
        if (!step.compositor) {
            // Cut to its rounded outline: the corner showed what lies behind the menu.
            EXPECT_EQ(corner, screen->pixel(menu->x, menu->y));
        }
    }
}

TEST_F(TrayTest, theTipIsDarkWithTheDesktopAtItsCornersAndStaysOffTheTaskBar) {
    // The free area the window manager announces: the screen less the task bar.
    auto* connection = xcb_connect(desktop.display().c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char* name = "_NET_WORKAREA";
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    std::optional<Rect> free;
    PrivateDesktopDisplay::waitFor([&] {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (reply != nullptr && xcb_get_property_value_length(reply) >= 16) {
            const auto* area = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            free = Rect{double(area[0]), double(area[1]), double(area[2]), double(area[3])};
        }
        std::free(reply);
        return free && free->maxY() <= icon.y;
    });
    std::free(atom);
    xcb_disconnect(connection);
    ASSERT_TRUE(free && free->maxY() <= icon.y) << "the window manager keeps the task bar's strut free";

    const std::vector<Rect> before = screen->appFrames();
    // Resting on the icon, as a person reading the tip does.
    probe->movePointer({icon.center().x - 2, icon.center().y});
    probe->movePointer(icon.center());
    std::optional<Rect> tip;
    ASSERT_TRUE(PrivateDesktopDisplay::waitFor(
        [&] {
            for (const Rect& frame : screen->appFrames()) {
                if (std::find(before.begin(), before.end(), frame) == before.end()) {
                    tip = frame;
                    return true;
                }
            }
            return false;
        },
        5000ms))
        << testing_support::appLog(home);
    EXPECT_GE(tip->minY(), free->minY());
    EXPECT_LE(tip->maxY(), free->maxY()) << "the tip covers no part of the task bar";
    EXPECT_LE(tip->maxX(), free->maxX());
    PrivateDesktopDisplay::waitFor([&] { return showsItems(*tip); }, 2000ms);
    EXPECT_TRUE(showsItems(*tip)) << "light words on a dark ground";
    const Pixel corner = screen->pixel(tip->x, tip->y);
    probe->movePointer({1500, 600});
    ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] {
        const auto shown = screen->appFrames();
        return std::find(shown.begin(), shown.end(), *tip) == shown.end();
    })) << "the tip goes when the pointer leaves";
    EXPECT_EQ(corner, screen->pixel(tip->x, tip->y)) << "its corner showed the desktop";
}
