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
#include "support/WaylandSession.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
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

class WaylandDesktopTest : public testing::TestWithParam<Desktop> {
protected:
    static constexpr const char* island = "DovuNotch";

    void SetUp() override {
        if (!std::filesystem::exists(programs / "DovuNotch")) {
            GTEST_SKIP() << "needs the built app";
        }
        const bool gnome = std::string(GetParam().compositor) == "gnome-shell";
        session.emplace(GetParam().compositor,
                        gnome ? std::vector<std::filesystem::path>{std::string(DOVU_TEST_FIXTURES) +
                                                                   "/../../Resources/GnomeShellExtension/" +
                                                                   platform::ui::gnomeShellExtensionUuid}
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
        auto variables = testing_support::appEnvironment(session->variable("DISPLAY"), home, busAddress);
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
        testing_support::writeSettingsForAPlainPill(home);
        app = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{(programs / "DovuNotch").string()}, variables, (home / "app.log").string());
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] { return probe->isShown(island); }, 8000ms)) << appLog();
    }
    std::string appLog() const { return testing_support::appLog(home); }

    std::optional<testing_support::WaylandSession> session;
    testing_support::ScopedEnvironment environment;
    testing_support::PrivateSessionBus bus;
    testing_support::TemporaryDirectory home;
    std::optional<testing_support::DesktopProbe> probe;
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

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandDesktopTest,
                         testing::Values(Desktop{"sway", "sway"}, Desktop{"kwin", "KDE"},
                                         Desktop{"gnome-shell", "GNOME"}),
                         [](const auto& info) {
                             std::string name = info.param.compositor;
                             std::erase(name, '-');
                             return name;
                         });
