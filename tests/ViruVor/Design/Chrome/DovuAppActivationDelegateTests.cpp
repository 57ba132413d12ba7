#include "ViruVor/Design/Chrome/DovuAppActivationDelegate.hpp"

#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace dovu {
namespace {

struct FakeWindow final : DovuActivationWindow {
    FakeWindow(bool main, bool panel, bool minimized = false) : main(main), panel(panel), minimized(minimized) {}
    bool canBecomeMain() const override { return main; }
    bool isPanel() const override { return panel; }
    bool isMinimized() const override { return minimized; }
    void restore() override { minimized = false; }
    void makeKeyAndOrderFront() override { ++raised; }
    bool main;
    bool panel;
    bool minimized;
    int raised = 0;
};

struct FakeApplication final : DovuActivationApplication {
    std::vector<DovuActivationWindow*> windows() const override { return list; }
    void activateIgnoringOtherApps() override { ++activations; }
    void becomeRegularApplication() override { regular = true; }
    void runOnMainAfter(double seconds, std::function<void()> task) override {
        delays.push_back(seconds);
        tasks.push_back(std::move(task));
    }
    std::vector<DovuActivationWindow*> list;
    int activations = 0;
    bool regular = false;
    std::vector<double> delays;
    std::vector<std::function<void()>> tasks;
};

class ActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_environment.set("XDG_DATA_HOME", (m_folder / "data").string())
            .set("XDG_STATE_HOME", (m_folder / "state").string());
    }

    platform::ProgramBundle bundleWith(const std::string& plist) {
        const auto contents = m_folder / "Demo.app" / "Contents";
        std::filesystem::create_directories(contents / "MacOS");
        std::ofstream(contents / "Info.plist") << plist;
        return platform::ProgramBundle(contents / "MacOS" / "demo");
    }

    static std::string plist(const std::string& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
               "</dict></plist>\n";
    }

    testing_support::TemporaryDirectory m_folder;
    testing_support::ScopedEnvironment m_environment;
};

TEST_F(ActivationTest, NamesTheAppFromTheBundleElseTheProcess) {
    struct Row {
        const char* name;
        std::string entries;
        std::string expected;
    };
    const Row rows[] = {
        {"displayName",
         "<key>CFBundleDisplayName</key><string>Demo Studio</string><key>CFBundleName</key><string>Demo</string>",
         "Demo Studio"},
        {"bundleName", "<key>CFBundleName</key><string>Demo</string>", "Demo"},
        {"processName", "", "demo-process"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuAppActivationDelegate::applicationName({bundleWith(plist(row.entries)), "demo-process", ""}),
                  row.expected);
    }
}

TEST(DovuAppActivationDelegate, TheLaunchLineNamesVersionBuildAndSystem) {
    EXPECT_EQ(DovuAppActivationDelegate::launchLine("Demo", {"2.1", "40"}, "Debian GNU/Linux 12 (bookworm)"),
              "Demo v2.1 (40) launched (Debian GNU/Linux 12 (bookworm))");
}

TEST(DovuAppActivationDelegate, BringsTheFirstStudioWindowForwardSkippingPanels) {
    FakeApplication application;
    FakeWindow cannotBeMain(false, false);
    FakeWindow panel(true, true);
    FakeWindow studio(true, false, true);
    FakeWindow later(true, false);
    application.list = {&cannotBeMain, &panel, &studio, &later};
    DovuAppActivationDelegate::bringStudioWindowToFront(application);
    EXPECT_EQ(studio.raised, 1);
    EXPECT_FALSE(studio.minimized);
    EXPECT_EQ(panel.raised + cannotBeMain.raised + later.raised, 0);

    FakeApplication onlyPanels;
    onlyPanels.list = {&panel};
    DovuAppActivationDelegate::bringStudioWindowToFront(onlyPanels);
    EXPECT_EQ(panel.raised, 0);
}

TEST_F(ActivationTest, LaunchBecomesRegularAndRaisesTheStudioWindowShortlyAfter) {
    FakeApplication application;
    FakeWindow studio(true, false);
    application.list = {&studio};
    platform::LocalNotificationCenter notifications;
    DovuAppActivationDelegate delegate(application, {bundleWith(plist("")), "demo", "Debian 12"}, notifications);
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(application.regular);
    ASSERT_EQ(application.delays, (std::vector<double>{0.1}));
    EXPECT_EQ(studio.raised, 0);
    application.tasks.front()();
    EXPECT_EQ(application.activations, 1);
    EXPECT_EQ(studio.raised, 1);
}

TEST_F(ActivationTest, ReopenPostsOnlyWithoutVisibleWindows) {
    FakeApplication application;
    FakeWindow studio(true, false);
    application.list = {&studio};
    platform::LocalNotificationCenter notifications;
    int posted = 0;
    const auto subscription = notifications.observe(std::string(dovuReopenStudioWindow),
                                                    [&](const platform::LocalNotification&) { ++posted; });
    DovuAppActivationDelegate delegate(application, {bundleWith(plist("")), "demo", ""}, notifications);

    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(studio.raised, 0);
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(studio.raised, 1);
    EXPECT_EQ(application.activations, 2);
}

} // namespace
} // namespace dovu
