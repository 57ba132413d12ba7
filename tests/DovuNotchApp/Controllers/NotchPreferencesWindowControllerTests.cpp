#include "DovuNotchApp/Controllers/NotchPreferencesWindowController.hpp"

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "fakes/FakeScreenList.hpp"
#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWindow>

using platform::Rect;

namespace {

class PreferencesWindow : public testing::Test {
protected:
    void SetUp() override { platform::test::ensureGuiApplication(); }

    fakes::FakeScreenList screens{{platform::ui::ScreenDescription{"Main", {0, 0, 1920, 1080}, {0, 30, 1920, 1050}}}};
    notch::NotchPreferencesWindowController controller{screens};
};

} // namespace

TEST_F(PreferencesWindow, isMadeOnFirstUseCentredAtItsFirstSize) {
    EXPECT_EQ(controller.window(), nullptr);
    auto& window = controller.ensureWindow();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.frame(), (Rect{500, 235, 920, 640}));
    EXPECT_EQ(window.qtWindow()->minimumSize(), QSize(840, 580));
    EXPECT_EQ(window.qtWindow()->title().toStdString(), "DovuNotch Studio — by Ruvazevu");
}

TEST_F(PreferencesWindow, presentingAgainShowsTheSameWindowWhereItWas) {
    controller.presentWindow();
    auto* first = controller.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->setFrame({100, 120, 900, 600});
    QCoreApplication::processEvents();
    first->qtWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.visibleWindowContains({150, 150}));

    controller.presentWindow();
    EXPECT_EQ(controller.window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->frame(), (Rect{100, 120, 900, 600}));
    EXPECT_TRUE(controller.visibleWindowContains({150, 150}));
    EXPECT_FALSE(controller.visibleWindowContains({1500, 150}));
}

TEST_F(PreferencesWindow, showsThePlaceholderUntilTheStudioExists) {
    const auto& tree = controller.ensureWindow().layoutNow();
    EXPECT_TRUE(tree.findText(notch::NotchPreferencesWindowController::title));
}
