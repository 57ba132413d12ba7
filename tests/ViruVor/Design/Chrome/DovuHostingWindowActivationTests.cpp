#include "ViruVor/Design/Chrome/DovuHostingWindowActivation.hpp"

#include "Platform/UI/Qt/HostingWindow.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using platform::ui::HostingWindow;
using platform::ui::View;
using platform::ui::WindowKind;

HostingWindow::Builder empty() {
    return [] { return View(); };
}

TEST(DovuHostingWindowActivation, StudioWindowIsTheFirstTitledWindowNeverAPanel) {
    HostingWindow overlay({.kind = WindowKind::overlayPanel}, empty());
    HostingWindow floating({.kind = WindowKind::floatingPanel}, empty());
    HostingWindow studio({.kind = WindowKind::titled}, empty());
    HostingWindow other({.kind = WindowKind::titled}, empty());
    DovuHostingWindowActivation application;

    const auto windows = application.windows();
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_TRUE(windows[0]->isPanel());
    EXPECT_TRUE(windows[1]->isPanel());
    EXPECT_FALSE(windows[1]->canBecomeMain());
    EXPECT_TRUE(windows[2]->canBecomeMain());

    EXPECT_FALSE(DovuHostingWindowActivation::hasVisibleWindows());
    DovuAppActivationDelegate::bringStudioWindowToFront(application);
    EXPECT_TRUE(studio.isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(floating.isVisible());
    EXPECT_TRUE(DovuHostingWindowActivation::hasVisibleWindows());
}

TEST(DovuHostingWindowActivation, WithOnlyPanelsNothingComesForward) {
    HostingWindow floating({.kind = WindowKind::floatingPanel}, empty());
    DovuHostingWindowActivation application;
    DovuAppActivationDelegate::bringStudioWindowToFront(application);
    EXPECT_FALSE(floating.isVisible());
}

class SecondStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_environment.set("XDG_DATA_HOME", (m_folder / "data").string())
            .set("XDG_STATE_HOME", (m_folder / "state").string());
    }

    testing_support::TemporaryDirectory m_folder;
    testing_support::ScopedEnvironment m_environment;
};

TEST_F(SecondStartTest, AStartWithoutUrlsReopensTheStudioWindow) {
    EXPECT_EQ(dovuInstanceMessages({}), std::vector<std::string>{"reopen"});
    EXPECT_EQ(dovuInstanceMessages({"demo://open"}), std::vector<std::string>{"demo://open"});

    platform::LocalNotificationCenter notifications;
    int reopens = 0;
    const auto subscription = notifications.observe(std::string(dovuReopenStudioWindow),
                                                    [&](const platform::LocalNotification&) { ++reopens; });
    DovuHostingWindowActivation application;
    DovuAppActivationDelegate delegate(application, {platform::ProgramBundle(m_folder / "demo"), "demo", ""},
                                       notifications);

    EXPECT_FALSE(dovuHandleInstanceMessage("demo://open", delegate, false));
    EXPECT_EQ(reopens, 0);
    EXPECT_TRUE(dovuHandleInstanceMessage("reopen", delegate, false));
    EXPECT_EQ(reopens, 1);
    EXPECT_TRUE(dovuHandleInstanceMessage("reopen", delegate, true));
    EXPECT_EQ(reopens, 1) << "with a window on screen the window comes forward instead";
}

} // namespace
} // namespace dovu
