// The running app's island on a desktop without a compositing manager: the pill and every
// frame of its expansion, from the first on, are cut to their rounded shape, so each corner of
// the window shows the desktop behind it.
#include "NotchAppSession.hpp"
#include "ScreenReader.hpp"
#include "support/ChildProcess.hpp"
#include "support/DesktopProbe.hpp"
#include "support/PrivateDesktopDisplay.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Rect;
using testing_support::Pixel;
using testing_support::PrivateDesktopDisplay;

namespace {

const std::filesystem::path programs = DOVU_BUNDLE_EXECUTABLES;
constexpr Pixel white{255, 255, 255};

class IslandShapeTest : public testing::Test {
protected:
    IslandShapeTest() : desktop({.windowManager = true}) {}

    void SetUp() override {
        if (!std::filesystem::exists(programs / "DovuNotch") || desktop.display().empty() || !bus.started()) {
            GTEST_SKIP() << "needs the built app, Xvnc, openbox and dbus-daemon";
        }
        probe.emplace(desktop.display());
        screen.emplace(desktop.display());
        ASSERT_TRUE(desktop.run({"/usr/bin/xsetroot", "-solid", "white"}));
        probe->movePointer({1500, 900});
        auto environment = testing_support::appEnvironment(desktop.display(), home, bus.address());
        testing_support::writeSettingsForAPlainPill(home);
        app = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{(programs / "DovuNotch").string()}, environment, (home / "app.log").string());
        ASSERT_TRUE(PrivateDesktopDisplay::waitFor(
            [&] {
                const auto shown = screen->appWindows();
                if (shown.empty()) {
                    return false;
                }
                island = shown.front().window;
                return true;
            },
            8000ms))
            << testing_support::appLog(home);
    }

    // The window's four corner pixels, with the frame they were read at; none when the frame
    // moved while they were read.
    std::optional<std::pair<Rect, std::vector<Pixel>>> corners() {
        const auto before = screen->frameOf(island);
        if (!before) {
            return std::nullopt;
        }
        const Rect& frame = *before;
        std::vector<Pixel> pixels;
        for (const auto& [x, y] :
             {std::pair{frame.minX(), frame.minY()}, std::pair{frame.maxX() - 1, frame.minY()},
              std::pair{frame.minX(), frame.maxY() - 1}, std::pair{frame.maxX() - 1, frame.maxY() - 1}}) {
            pixels.push_back(screen->pixel(x, y));
        }
        if (screen->frameOf(island) != before) {
            return std::nullopt;
        }
        return std::pair{frame, pixels};
    }

    PrivateDesktopDisplay desktop;
    testing_support::PrivateSessionBus bus;
    testing_support::TemporaryDirectory home;
    std::optional<testing_support::DesktopProbe> probe;
    std::optional<testing_support::ScreenReader> screen;
    std::unique_ptr<testing_support::ChildProcess> app;
    xcb_window_t island = XCB_WINDOW_NONE;
};

} // namespace

TEST_F(IslandShapeTest, thePillAndEveryFrameOfItsExpansionShowTheDesktopAtTheirCorners) {
    std::optional<std::pair<Rect, std::vector<Pixel>>> pill;
    ASSERT_TRUE(PrivateDesktopDisplay::waitFor([&] {
        pill = corners();
        return pill && pill->second == std::vector<Pixel>(4, white);
    })) << "the pill's corners show the desktop";

    // The pill shows a moment before the app watches the pointer, and a pointer that is on the
    // pill by then counts as resting there, not as coming.
    std::this_thread::sleep_for(300ms);
    // Hovered, the island expands: every frame read on the way, the first ones among them.
    probe->movePointer(pill->first.center());
    int framesBetween = 0;
    Rect last = pill->first;
    const bool settled = PrivateDesktopDisplay::waitFor(
        [&] {
            const auto now = corners();
            if (!now || (now->first.width == pill->first.width && now->first.height == pill->first.height)) {
                return false;
            }
            SCOPED_TRACE(testing::Message() << "at " << now->first.width << "x" << now->first.height);
            EXPECT_EQ(now->second, std::vector<Pixel>(4, white));
            framesBetween += now->first != last ? 1 : 0;
            const bool same = now->first == last;
            last = now->first;
            // Resting: the same frame for a while.
            return same && !PrivateDesktopDisplay::waitFor([&] { return screen->frameOf(island) != last; }, 300ms);
        },
        5000ms);
    ASSERT_TRUE(settled) << "last seen at " << last.width << "x" << last.height << "\n"
                         << testing_support::appLog(home);
    EXPECT_GT(last.height, pill->first.height * 3) << "it expanded";
    EXPECT_GE(framesBetween, 1) << "frames of the expansion were seen";
}
