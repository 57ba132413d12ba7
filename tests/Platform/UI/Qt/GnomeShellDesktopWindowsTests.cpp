#include "Platform/UI/Qt/GnomeShellDesktopWindows.hpp"
#include "support/DesktopWindowsNotices.hpp"
#include "support/FakeGnomeShell.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/QtEventPump.hpp"
#include "support/WaylandSession.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace platform::ui {
namespace {

using platform::test::pumpUntil;
using Monitor = testing_support::FakeGnomeShell::Monitor;

const ScreenDescription left{.name = "left", .frame = {0, 0, 1920, 1080}};
const ScreenDescription right{.name = "right", .frame = {1920, 0, 1280, 1024}};

class GnomeShellDesktopWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "dbus-daemon cannot run here";
        }
        m_shell = std::make_unique<testing_support::FakeGnomeShell>(m_bus.address());
        m_windows = GnomeShellDesktopWindows::open(m_bus.address());
        ASSERT_TRUE(m_windows);
    }

    testing_support::PrivateSessionBus m_bus;
    std::unique_ptr<testing_support::FakeGnomeShell> m_shell;
    std::unique_ptr<DesktopWindows> m_windows;
};

TEST_F(GnomeShellDesktopWindowsTest, followsEachMonitorsFullScreenState) {
    testing_support::DesktopWindowsNotices notices(*m_windows);
    EXPECT_FALSE(m_windows->hasFullScreenWindow(left));
    m_shell->change("windows", {{0, 0, 1920, 1080, false}, {1920, 0, 1280, 1024, true}});
    EXPECT_EQ(notices.settle(), 1);
    EXPECT_FALSE(m_windows->hasFullScreenWindow(left));
    EXPECT_TRUE(m_windows->hasFullScreenWindow(right));
    m_shell->change("windows", {{0, 0, 1920, 1080, true}, {1920, 0, 1280, 1024, false}});
    EXPECT_EQ(notices.settle(), 1);
    EXPECT_TRUE(m_windows->hasFullScreenWindow(left));
    EXPECT_FALSE(m_windows->hasFullScreenWindow(right));
}

TEST_F(GnomeShellDesktopWindowsTest, tellsActivationsAndWorkspacesApart) {
    testing_support::DesktopWindowsNotices notices(*m_windows);
    m_shell->change("active", {{0, 0, 1920, 1080, false}});
    EXPECT_EQ(notices.settle(), 1);
    EXPECT_EQ(notices.activations, 1);
    m_shell->change("workspace", {{0, 0, 1920, 1080, false}});
    EXPECT_EQ(notices.settle(), 1);
    EXPECT_EQ(notices.workspaceChanges, 1);
    EXPECT_EQ(notices.activations, 1);
}

TEST_F(GnomeShellDesktopWindowsTest, hearsNoOtherProgram) {
    testing_support::DesktopWindowsNotices notices(*m_windows);
    testing_support::FakeGnomeShell::signalFromAnotherProgram(m_bus.address(), {{0, 0, 1920, 1080, true}});
    EXPECT_EQ(notices.settle(), 0);
    EXPECT_FALSE(m_windows->hasFullScreenWindow(left));
}

TEST_F(GnomeShellDesktopWindowsTest, followsThePointerOverAWindowThroughTheExtensionOnlyWhileAsked) {
    std::vector<bool> crossings;
    auto following = m_windows->followPointerOver(0x600005, [&](bool over) { crossings.push_back(over); });
    ASSERT_TRUE(pumpUntil([&] { return m_shell->followedWindow() == 0x600005; }));
    m_shell->crossPointer(false);
    m_shell->crossPointer(true);
    EXPECT_TRUE(pumpUntil([&] { return crossings.size() == 2; }));
    EXPECT_EQ(crossings, (std::vector{false, true}));
    following.reset();
    EXPECT_TRUE(pumpUntil([&] { return m_shell->followedWindow() == 0; }));
}

TEST(GnomeShellDesktopWindows, anOlderExtensionThatCannotFollowThePointerStillTellsOfFullScreen) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon cannot run here";
    }
    testing_support::FakeGnomeShell older(bus.address(), true, false);
    auto windows = GnomeShellDesktopWindows::open(bus.address());
    ASSERT_TRUE(windows);
    testing_support::DesktopWindowsNotices notices(*windows);
    auto following = windows->followPointerOver(0x600005, [](bool) { ADD_FAILURE() << "nothing to tell"; });
    older.change("windows", {{0, 0, 1920, 1080, true}});
    EXPECT_EQ(notices.settle(), 1);
    EXPECT_TRUE(windows->hasFullScreenWindow(left));
    following.reset();
}

TEST(GnomeShellDesktopWindows, isNothingWithoutTheShellsExtension) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon cannot run here";
    }
    EXPECT_FALSE(GnomeShellDesktopWindows::open(bus.address())) << "no Shell on the bus";
    testing_support::FakeGnomeShell withoutExtension(bus.address(), false);
    EXPECT_FALSE(GnomeShellDesktopWindows::open(bus.address()));
}

// A real GNOME Shell with our extension: its native window goes full screen and back.
TEST(GnomeShellDesktopWindowsSession, followsANativeWindowIntoFullScreenAndBack) {
    testing_support::WaylandSession session(
        "gnome-shell",
        {std::string(DOVU_TEST_FIXTURES) + "/../../Resources/GnomeShellExtension/" + gnomeShellExtensionUuid});
    if (!session.unavailable().empty()) {
        GTEST_SKIP() << session.unavailable();
    }
    std::unique_ptr<DesktopWindows> windows;
    // The Shell loads its extensions just after it starts.
    ASSERT_TRUE(pumpUntil(
        [&] {
            return (windows = GnomeShellDesktopWindows::open(session.variable("DBUS_SESSION_BUS_ADDRESS"))) != nullptr;
        },
        10000));
    int notices = 0;
    auto changed = windows->onWindowsChanged([&] { ++notices; });
    EXPECT_FALSE(windows->hasFullScreenWindow(left));

    ASSERT_TRUE(session.setNativeWindowFullScreen(true));
    EXPECT_TRUE(pumpUntil([&] { return notices > 0 && windows->hasFullScreenWindow(left); }));

    notices = 0;
    ASSERT_TRUE(session.setNativeWindowFullScreen(false));
    EXPECT_TRUE(pumpUntil([&] { return notices > 0 && !windows->hasFullScreenWindow(left); }));
}

} // namespace
} // namespace platform::ui
