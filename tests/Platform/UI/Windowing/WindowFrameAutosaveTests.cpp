#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "Platform/UI/Windowing/WindowFrameAutosave.hpp"
#include "support/QtEventPump.hpp"
#include "support/TemporaryDirectory.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace platform::ui {
namespace {

using test::pumpUntil;

const ScreenDescription leftScreen{.name = "left", .frame = {0, 0, 1920, 1080}, .visibleFrame = {0, 32, 1920, 1048}};
const ScreenDescription rightScreen{
    .name = "right", .frame = {1920, 0, 1280, 800}, .visibleFrame = {1920, 0, 1280, 800}};

TEST(WindowFrameAutosave, placesAFrameInsideTheVisibleFrameOfTheScreenItOverlapsMost) {
    struct Case {
        const char* name;
        Rect frame;
        Rect expected;
    };
    const Size minimum{840, 580};
    const Case cases[] = {
        {"inside stays put", {100, 100, 920, 640}, {100, 100, 920, 640}},
        {"under the top panel moves down", {100, 0, 920, 640}, {100, 32, 920, 640}},
        {"mostly on the right screen stays there", {2200, 100, 920, 640}, {2200, 100, 920, 640}},
        {"past the right screen's edge comes back", {2900, 500, 920, 640}, {2280, 160, 920, 640}},
        {"taller than the screen shrinks to it", {2000, 0, 900, 1000}, {2000, 0, 900, 800}},
        {"never below the minimum size", {2000, 0, 300, 200}, {2000, 0, 840, 580}},
        {"on a screen that is gone lands on the primary", {5000, 3000, 920, 640}, {1000, 440, 920, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placedOnVisibleScreen(c.frame, minimum, {leftScreen, rightScreen}), c.expected);
    }
    EXPECT_EQ(placedOnVisibleScreen({5, 5, 10, 10}, minimum, {}), (Rect{5, 5, 10, 10})) << "no screens";
}

TEST(WindowFrameAutosave, savesUnderItsNameAndIgnoresWhatItCannotUse) {
    testing_support::TemporaryDirectory folder;
    auto store = std::make_shared<UserDefaults>(folder / "defaults.json");
    WindowFrameAutosave autosave(store, "studio");
    EXPECT_EQ(autosave.savedFrame(), std::nullopt);
    EXPECT_EQ(autosave.frameToShow({920, 640}, {840, 580}, {leftScreen}), (Rect{500, 236, 920, 640}))
        << "first run: centred on the primary screen's visible frame";

    ASSERT_TRUE(autosave.save({10, 40, 900, 600}));
    EXPECT_EQ(WindowFrameAutosave(std::make_shared<UserDefaults>(folder / "defaults.json"), "studio").savedFrame(),
              (Rect{10, 40, 900, 600}))
        << "read back by a later launch";
    EXPECT_EQ(WindowFrameAutosave(store, "other").savedFrame(), std::nullopt);

    const nlohmann::json unusable[] = {"10 40 900 600", nlohmann::json::array({10, 40, 900}),
                                       nlohmann::json::array({10, 40, -900, 600}),
                                       nlohmann::json::array({10, "40", 900, 600})};
    for (const auto& value : unusable) {
        SCOPED_TRACE(value.dump());
        ASSERT_TRUE(store->set("windowFrame.studio", value));
        EXPECT_EQ(autosave.savedFrame(), std::nullopt);
    }
}

TEST(WindowFrameAutosave, aTitledWindowRestoresItsFrameInALaterRun) {
    testing_support::TemporaryDirectory folder;
    auto store = std::make_shared<UserDefaults>(folder / "defaults.json");
    // Sizes that fit the offscreen test screen.
    const WindowStyle style{WindowKind::titled, "Studio", {300, 200}, "studio", store};
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const Rect moved{double(available.x() + 20), double(available.y() + 10), 460, 380};
    {
        HostingWindow window(style, [] { return View(Color::white); });
        window.setFrame({0, 0, 500, 400});
        window.show();
        EXPECT_EQ(window.frame().size(), (Size{500, 400}));
        EXPECT_NEAR(window.frame().midX(), available.center().x(), 1) << "nothing saved: centred";
        window.setFrame(moved);
        ASSERT_TRUE(pumpUntil([&] { return window.frame() == moved; }));
        window.hide();
    }
    EXPECT_EQ(WindowFrameAutosave(store, "studio").savedFrame(), moved);

    HostingWindow again(style, [] { return View(Color::white); });
    again.setFrame({0, 0, 500, 400});
    again.show();
    EXPECT_EQ(again.frame(), moved);
}

} // namespace
} // namespace platform::ui
