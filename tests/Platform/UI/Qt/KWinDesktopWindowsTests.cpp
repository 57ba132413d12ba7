#include "Platform/UI/Qt/KWinDesktopWindows.hpp"
#include "Platform/UI/Windowing/KWinWindowReport.hpp"
#include "support/DesktopWindowsNotices.hpp"
#include "support/FakeKWin.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/QtEventPump.hpp"
#include "support/WaylandSession.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

using platform::test::pumpUntil;

const ScreenDescription screen{.name = "Virtual-0", .frame = {0, 0, 1920, 1080}};

TEST(KWinWindowReport, judgesTheFullScreenWindowsKWinReports) {
    struct Case {
        const char* name;
        const char* report;
        bool fullScreen;
    };
    const Case cases[] = {
        {"none", "[]", false},
        {"one on this screen", R"([{"x":0,"y":0,"width":1920,"height":1080,"pid":7,"shown":true}])", true},
        {"one minimised or on another workspace", R"([{"x":0,"y":0,"width":1920,"height":1080,"pid":7,"shown":false}])",
         false},
        {"one on another screen", R"([{"x":1920,"y":0,"width":1920,"height":1080,"pid":7,"shown":true}])", false},
        {"our own", R"([{"x":0,"y":0,"width":1920,"height":1080,"pid":42,"shown":true}])", false},
        {"a frame missing a side", R"([{"x":0,"y":0,"width":1920,"pid":7,"shown":true}])", false},
        {"no array", R"({"x":0,"y":0,"width":1920,"height":1080,"pid":7,"shown":true})", false},
        {"not JSON", "full screen", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coversScreen(kwinFullScreenWindows(c.report, screen, 42), screen), c.fullScreen);
    }
}

class KWinDesktopWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "dbus-daemon cannot run here";
        }
        m_kwin = std::make_unique<testing_support::FakeKWin>(m_bus.address());
        m_windows = KWinDesktopWindows::open(m_bus.address());
        ASSERT_TRUE(m_windows);
    }
    bool report(const std::string& reason, const std::string& windows, const std::string& fromBus = {}) {
        m_kwin->report(reason, windows, fromBus);
        return pumpUntil([&] { return m_kwin->answered(); });
    }

    const std::string covering = R"([{"x":0,"y":0,"width":1920,"height":1080,"pid":7,"shown":true}])";
    testing_support::PrivateSessionBus m_bus;
    std::unique_ptr<testing_support::FakeKWin> m_kwin;
    std::unique_ptr<DesktopWindows> m_windows;
};

TEST_F(KWinDesktopWindowsTest, runsAScriptThatReportsToThisConnection) {
    EXPECT_TRUE(m_kwin->scriptRuns());
    EXPECT_NE(m_kwin->script().find("fullScreen"), std::string::npos);
    EXPECT_FALSE(m_windows->hasFullScreenWindow(screen)) << "nothing reported yet";
    ASSERT_TRUE(report("windows", covering));
    EXPECT_FALSE(m_kwin->refused());
    EXPECT_TRUE(m_windows->hasFullScreenWindow(screen));
    ASSERT_TRUE(report("windows", "[]"));
    EXPECT_FALSE(m_windows->hasFullScreenWindow(screen));
}

TEST_F(KWinDesktopWindowsTest, tellsEachReportAsANoticeAndActivationsAndWorkspacesApart) {
    testing_support::DesktopWindowsNotices notices(*m_windows);
    const auto settle = [&] { return notices.settle(); };
    const int& activations = notices.activations;
    const int& workspaceChanges = notices.workspaceChanges;
    ASSERT_TRUE(report("windows", covering));
    EXPECT_EQ(settle(), 1);
    ASSERT_TRUE(report("active", covering));
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(activations, 1);
    ASSERT_TRUE(report("workspace", "[]"));
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(workspaceChanges, 1);
    EXPECT_EQ(activations, 1);
}

TEST_F(KWinDesktopWindowsTest, hearsNoOtherProgram) {
    ASSERT_TRUE(report("windows", covering, m_bus.address()));
    EXPECT_TRUE(m_kwin->refused());
    EXPECT_FALSE(m_windows->hasFullScreenWindow(screen));
}

TEST_F(KWinDesktopWindowsTest, followsThePointerOverAWindowThroughASecondScriptOnlyWhileAsked) {
    using testing_support::FakeKWin;
    std::vector<bool> crossings;
    auto following = m_windows->followPointerOver(6291461, [&](bool over) { crossings.push_back(over); });
    ASSERT_TRUE(pumpUntil([&] { return m_kwin->scriptRuns(FakeKWin::pointerPlugin); }));
    EXPECT_NE(m_kwin->script(FakeKWin::pointerPlugin).find("windowId === 6291461"), std::string::npos);

    m_kwin->crossPointer(false);
    ASSERT_TRUE(pumpUntil([&] { return m_kwin->answered(); }));
    m_kwin->crossPointer(false, m_bus.address());
    ASSERT_TRUE(pumpUntil([&] { return m_kwin->answered(); }));
    EXPECT_TRUE(m_kwin->refused()) << "only KWin tells";
    m_kwin->crossPointer(true);
    ASSERT_TRUE(pumpUntil([&] { return m_kwin->answered(); }));
    EXPECT_EQ(crossings, (std::vector{false, true}));

    following.reset();
    EXPECT_TRUE(pumpUntil([&] { return !m_kwin->scriptRuns(FakeKWin::pointerPlugin); }));
    EXPECT_TRUE(m_kwin->scriptRuns()) << "the full-screen script stays";
    m_kwin->crossPointer(false);
    ASSERT_TRUE(pumpUntil([&] { return m_kwin->answered(); }));
    EXPECT_EQ(crossings.size(), 2U) << "nobody follows";

    // Asked again, the script is loaded anew.
    following = m_windows->followPointerOver(6291461, [&](bool over) { crossings.push_back(over); });
    EXPECT_TRUE(pumpUntil([&] { return m_kwin->scriptRuns(FakeKWin::pointerPlugin); }));
}

TEST_F(KWinDesktopWindowsTest, unloadsItsScriptWhenItGoes) {
    m_windows.reset();
    EXPECT_FALSE(m_kwin->scriptRuns());
}

TEST(KWinDesktopWindows, isNothingWithoutAKWinThatTakesTheScript) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon cannot run here";
    }
    EXPECT_FALSE(KWinDesktopWindows::open(bus.address())) << "no KWin on the bus";
    testing_support::FakeKWin refusing(bus.address(), true);
    EXPECT_FALSE(KWinDesktopWindows::open(bus.address()));
}

// A real KWin session: its native window goes full screen and back.
TEST(KWinDesktopWindowsSession, followsANativeWindowIntoFullScreenAndBack) {
    testing_support::WaylandSession session("kwin");
    if (!session.unavailable().empty()) {
        GTEST_SKIP() << session.unavailable();
    }
    auto windows = KWinDesktopWindows::open(session.variable("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(windows);
    int notices = 0;
    auto changed = windows->onWindowsChanged([&] { ++notices; });
    EXPECT_TRUE(pumpUntil([&] { return notices > 0; })) << "the script reports when it starts";
    EXPECT_FALSE(windows->hasFullScreenWindow(screen));

    notices = 0;
    ASSERT_TRUE(session.setNativeWindowFullScreen(true));
    EXPECT_TRUE(pumpUntil([&] { return notices > 0 && windows->hasFullScreenWindow(screen); }));

    notices = 0;
    ASSERT_TRUE(session.setNativeWindowFullScreen(false));
    EXPECT_TRUE(pumpUntil([&] { return notices > 0 && !windows->hasFullScreenWindow(screen); }));
}

} // namespace
} // namespace platform::ui
