#include "Platform/UI/Qt/SwayDesktopWindows.hpp"
#include "support/DesktopWindowsNotices.hpp"
#include "support/FakeSwayServer.hpp"
#include "support/QtEventPump.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaylandSession.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform::ui {
namespace {

using platform::test::pumpUntil;

std::string treeWithView(int fullScreenMode) {
    return R"({"type":"root","nodes":[{"type":"output","nodes":[{"type":"workspace","nodes":[
      {"type":"con","pid":7,"visible":true,"fullscreen_mode":)" +
           std::to_string(fullScreenMode) + R"(,"rect":{"x":0,"y":0,"width":640,"height":480}}]}]}]})";
}

class SwayDesktopWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        m_windows = SwayDesktopWindows::open(m_server.path());
        ASSERT_TRUE(m_windows);
    }

    const ScreenDescription screen{.name = "test", .frame = {0, 0, 640, 480}};
    testing_support::TemporaryDirectory m_folder;
    testing_support::FakeSwayServer m_server{m_folder / "sway-ipc.sock"};
    std::unique_ptr<DesktopWindows> m_windows;
};

TEST_F(SwayDesktopWindowsTest, asksTheWindowTreeEachTime) {
    m_server.setTree(treeWithView(0));
    EXPECT_FALSE(m_windows->hasFullScreenWindow(screen));
    m_server.setTree(treeWithView(1));
    EXPECT_TRUE(m_windows->hasFullScreenWindow(screen));
    EXPECT_FALSE(m_windows->hasFullScreenWindow({.name = "other", .frame = {640, 0, 640, 480}}));
    m_server.setTree("not a tree");
    EXPECT_FALSE(m_windows->hasFullScreenWindow(screen));
}

TEST_F(SwayDesktopWindowsTest, tellsTheEventsThatCanChangeFullScreenAsOneNoticeEach) {
    testing_support::DesktopWindowsNotices notices(*m_windows);
    const auto settle = [&] { return notices.settle(); };
    const int& activations = notices.activations;
    const int& workspaceChanges = notices.workspaceChanges;
    struct Case {
        std::uint32_t type;
        const char* change;
        int notices;
    };
    const Case cases[] = {
        {SwayIpcMessage::windowEvent, "fullscreen_mode", 1},
        {SwayIpcMessage::windowEvent, "new", 1},
        {SwayIpcMessage::windowEvent, "close", 1},
        {SwayIpcMessage::windowEvent, "move", 1},
        {SwayIpcMessage::windowEvent, "floating", 1},
        {SwayIpcMessage::windowEvent, "title", 0},
        {SwayIpcMessage::windowEvent, "mark", 0},
        {SwayIpcMessage::workspaceEvent, "move", 1},
        {SwayIpcMessage::workspaceEvent, "rename", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        m_server.sendEvent(c.type, std::string(R"({"change":")") + c.change + R"("})");
        EXPECT_EQ(settle(), c.notices);
    }
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(workspaceChanges, 0);

    m_server.sendEvent(SwayIpcMessage::windowEvent, R"({"change":"focus"})");
    EXPECT_TRUE(pumpUntil([&] { return activations == 1; }));
    EXPECT_EQ(settle(), 1);
    m_server.sendEvent(SwayIpcMessage::workspaceEvent, R"({"change":"focus"})");
    EXPECT_TRUE(pumpUntil([&] { return workspaceChanges == 1; }));
    EXPECT_EQ(settle(), 1);

    for (int step = 0; step < 20; ++step) {
        m_server.sendEvent(SwayIpcMessage::windowEvent, R"({"change":"move"})");
    }
    EXPECT_LE(settle(), 2) << "a burst of events: a few notices, not one each";
}

TEST_F(SwayDesktopWindowsTest, asksAfreshAfterTheConnectionBroke) {
    m_server.setTree(treeWithView(1));
    EXPECT_TRUE(m_windows->hasFullScreenWindow(screen));
    m_server.dropClients();
    EXPECT_FALSE(m_windows->hasFullScreenWindow(screen)) << "the broken connection answers nothing";
    EXPECT_TRUE(m_windows->hasFullScreenWindow(screen)) << "a new connection answers";
}

TEST(SwayDesktopWindows, isNothingWhereNoWindowManagerAnswers) {
    testing_support::TemporaryDirectory folder;
    EXPECT_FALSE(SwayDesktopWindows::open((folder / "absent.sock").string()));
    EXPECT_FALSE(SwayDesktopWindows::open(""));
    testing_support::FakeSwayServer refusing(folder / "refusing.sock");
    refusing.refuseSubscriptions();
    EXPECT_FALSE(SwayDesktopWindows::open(refusing.path()));
}

// A real sway session: its native window goes full screen and back.
TEST(SwayDesktopWindowsSession, followsANativeWindowIntoFullScreenAndBack) {
    testing_support::WaylandSession session("sway");
    if (!session.unavailable().empty()) {
        GTEST_SKIP() << session.unavailable();
    }
    auto windows = SwayDesktopWindows::open(session.variable("SWAYSOCK"));
    ASSERT_TRUE(windows);
    int notices = 0;
    auto changed = windows->onWindowsChanged([&] { ++notices; });
    const ScreenDescription output{.name = "HEADLESS-1", .frame = {0, 0, 1920, 1080}};
    EXPECT_FALSE(windows->hasFullScreenWindow(output)) << "a tiled window is not full screen";

    ASSERT_TRUE(session.setNativeWindowFullScreen(true));
    EXPECT_TRUE(pumpUntil([&] { return notices > 0 && windows->hasFullScreenWindow(output); }));

    notices = 0;
    ASSERT_TRUE(session.setNativeWindowFullScreen(false));
    EXPECT_TRUE(pumpUntil([&] { return notices > 0 && !windows->hasFullScreenWindow(output); }));
}

} // namespace
} // namespace platform::ui
