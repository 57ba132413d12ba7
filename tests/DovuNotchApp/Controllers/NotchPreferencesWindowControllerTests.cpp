#include "DovuNotchApp/Controllers/NotchPreferencesWindowController.hpp"

#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Qt/QtScreenList.hpp"
#include "Platform/UI/Windowing/WindowFrameAutosave.hpp"
#include "support/GuiApplication.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include <algorithm>

using platform::Rect;

namespace {

class PreferencesWindow : public testing::Test {
protected:
    void SetUp() override { platform::test::ensureGuiApplication(); }

    testing_support::TemporaryDirectory folder;
    std::shared_ptr<platform::UserDefaults> store = std::make_shared<platform::UserDefaults>(folder / "defaults.json");
    notch::NotchPreferencesWindowController controller{{}, store};
};

void spin(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

} // namespace

TEST_F(PreferencesWindow, opensCentredAtItsFirstSizeWithItsTitleAndMinimum) {
    EXPECT_EQ(controller.window(), nullptr);
    controller.presentWindow();
    auto* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const auto screen = platform::ui::QtScreenList().primary();
    ASSERT_TRUE(screen);
    const Rect area = screen->visibleFrame;
    const Rect frame = window->frame();
    // 920 x 640 where the screen has room, never below the minimum (the offscreen screen is small).
    EXPECT_EQ(frame.width, std::max(840.0, std::min(920.0, area.width)));
    EXPECT_EQ(frame.height, std::max(580.0, std::min(640.0, area.height)));
    if (area.width >= 920 && area.height >= 640) {
        EXPECT_NEAR(frame.midX(), area.midX(), 1);
        EXPECT_NEAR(frame.midY(), area.midY(), 1);
    }
    EXPECT_EQ(window->qtWindow()->minimumSize(), QSize(840, 580));
    EXPECT_EQ(window->qtWindow()->title().toStdString(), "DovuNotch Studio — by Ruvazevu");
}

TEST_F(PreferencesWindow, presentingAgainShowsTheSameWindowWhereItWasAndKeepsTheFrame) {
    controller.presentWindow();
    auto* first = controller.window();
    first->setFrame({100, 120, 900, 600});
    spin(700);
    first->qtWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.visibleWindowContains({150, 150}));

    controller.presentWindow();
    EXPECT_EQ(controller.window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->frame(), (Rect{100, 120, 900, 600}));
    EXPECT_TRUE(controller.visibleWindowContains({150, 150}));
    EXPECT_FALSE(controller.visibleWindowContains({1500, 150}));
    const platform::ui::WindowFrameAutosave saved(store, notch::NotchPreferencesWindowController::frameAutosaveName);
    EXPECT_EQ(saved.savedFrame(), (Rect{100, 120, 900, 600}));
}

TEST_F(PreferencesWindow, presentingAMinimisedWindowBringsItBack) {
    controller.presentWindow();
    controller.window()->minimize();
    QCoreApplication::processEvents();
    ASSERT_TRUE(controller.window()->isMinimized());
    controller.presentWindow();
    EXPECT_FALSE(controller.window()->isMinimized());
    EXPECT_TRUE(controller.window()->isVisible());
}

TEST_F(PreferencesWindow, showsThePlaceholderUntilTheStudioExists) {
    const auto& tree = controller.ensureWindow().layoutNow();
    EXPECT_TRUE(tree.findText(notch::NotchPreferencesWindowController::title));
}
