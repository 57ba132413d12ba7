#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"

#include "fakes/FakeWorkspace.hpp"
#include "support/TemporaryDirectory.hpp"

#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/Core/Threading/ThreadExecutor.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using notch::DiscoveredDovuApp;
using notch::NotchAppCatalogService;
using platform::RunningApplication;

class AppCatalog : public ::testing::Test {
protected:
    std::filesystem::path userApps() const { return m_root / "home" / "Applications"; }
    std::filesystem::path systemApps() const { return m_root / "Applications"; }

    // A bundle folder with an Info.plist holding the given strings, or none at all.
    std::filesystem::path bundle(const std::filesystem::path& folder, const std::string& fileName,
                                 std::optional<std::string> identifier = std::nullopt,
                                 std::optional<std::string> version = std::nullopt, bool withInfo = true) {
        const auto path = folder / fileName;
        std::filesystem::create_directories(path / "Contents" / "MacOS");
        if (withInfo) {
            std::ofstream plist(path / "Contents" / "Info.plist");
            plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
            if (identifier) {
                plist << "<key>CFBundleIdentifier</key><string>" << *identifier << "</string>\n";
            }
            if (version) {
                plist << "<key>CFBundleShortVersionString</key><string>" << *version << "</string>\n";
            }
            plist << "</dict>\n</plist>\n";
        }
        return path;
    }

    std::vector<std::string> names(const std::vector<DiscoveredDovuApp>& apps) const {
        std::vector<std::string> result;
        for (const auto& app : apps) {
            result.push_back(app.name);
        }
        return result;
    }

    testing_support::TemporaryDirectory m_root;
    fakes::FakeWorkspace m_workspace{m_root / "home", {m_root / "home" / "Applications", m_root / "Applications"}};
};

TEST_F(AppCatalog, acceptsTheSuitesBundlesAndNeverItself) {
    bundle(userApps(), "DovuNotch.app", "com.ruvazevu.orvonotch");
    bundle(userApps(), "NotchCopy.app", "COM.RUVAZEVU.ORVONOTCH");
    bundle(userApps(), "orvoram.app", std::nullopt, std::nullopt, false);
    bundle(systemApps(), "orvopulse.app", "com.ruvazevu.orvopulse", "3.1");
    bundle(systemApps(), "FennickPro.app");
    bundle(systemApps(), "Dovu.app");
    bundle(systemApps(), "Editor.app", "org.example.editor");
    bundle(systemApps(), "DovuClean.APP");
    bundle(systemApps(), ".DovuHidden.app");
    bundle(systemApps() / "Folder", "DovuDeep.app");
    std::ofstream(systemApps() / "DovuNotAFolder.txt") << "x";

    NotchAppCatalogService catalog(m_workspace);
    const auto apps = catalog.discoverDovuApps(false);

    EXPECT_EQ(names(apps), (std::vector<std::string>{"Dovu", "DovuClean", "FennickPro", "orvopulse"}));
    const auto& pulse = apps[3];
    EXPECT_EQ(pulse.suiteApp, dovu::DovuSuiteApp(dovu::DovuSuiteApp::dovuPulse));
    EXPECT_EQ(pulse.version, "3.1");
    EXPECT_EQ(pulse.keywords, NotchAppCatalogService::keywords("DovuPulse"));
    EXPECT_EQ(pulse.id, (systemApps() / "orvopulse.app").string());
    EXPECT_EQ(apps[0].shortName, "Dovu");
    EXPECT_EQ(apps[1].shortName, "Clean");
    EXPECT_EQ(apps[1].suiteApp, dovu::DovuSuiteApp(dovu::DovuSuiteApp::dovuClean));
    EXPECT_EQ(apps[2].shortName, "FennickPro");
    EXPECT_EQ(apps[2].keywords.front(), "finder");
    EXPECT_EQ(apps[2].suiteApp, std::nullopt);
}

TEST_F(AppCatalog, theUsersOwnCopyHidesTheSystemCopy) {
    bundle(userApps(), "DovuRAM.app", "com.ruvazevu.orvoram", "2.0");
    bundle(systemApps(), "DovuRAMOld.app", "com.ruvazevu.ORVORAM", "1.0");
    bundle(userApps(), "DovuBeam.app");
    bundle(systemApps(), "DovuBEAM.app");

    NotchAppCatalogService catalog(m_workspace);
    const auto apps = catalog.discoverDovuApps(false);

    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].appURL, userApps() / "DovuBeam.app");
    EXPECT_EQ(apps[1].appURL, userApps() / "DovuRAM.app");
    EXPECT_EQ(apps[1].version, "2.0");
}

TEST_F(AppCatalog, aBrokenInfoPlistOnlyLeavesTheIdentifierOut) {
    const auto path = bundle(userApps(), "DovuTask.app");
    std::ofstream(path / "Contents" / "Info.plist") << "<plist><dict><key>CFBundleIdentifier";

    NotchAppCatalogService catalog(m_workspace);
    const auto apps = catalog.discoverDovuApps(false);
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].bundleIdentifier, std::nullopt);
    EXPECT_EQ(apps[0].suiteApp, dovu::DovuSuiteApp(dovu::DovuSuiteApp::dovuTask));
}

TEST_F(AppCatalog, scansOnceButMarksRunningAppsOnEveryCall) {
    bundle(userApps(), "DovuRAM.app", "com.ruvazevu.orvoram");
    bundle(userApps(), "DovuBeam.app");
    NotchAppCatalogService catalog(m_workspace);
    EXPECT_EQ(names(catalog.discoverDovuApps(false)), (std::vector<std::string>{"DovuBeam", "DovuRAM"}));

    bundle(userApps(), "DovuKill.app");
    m_workspace.setRunning({RunningApplication{.processIdentifier = 10, .bundleIdentifier = "COM.RUVAZEVU.ORVORAM"}});
    auto apps = catalog.discoverDovuApps(false);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"DovuRAM", "DovuBeam"}));
    EXPECT_TRUE(apps[0].isRunning);

    m_workspace.setRunning({RunningApplication{.processIdentifier = 11, .localizedName = "dovubeam"}});
    apps = catalog.discoverDovuApps(false);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"DovuBeam", "DovuRAM"}));
    EXPECT_TRUE(apps[0].isRunning);
    EXPECT_FALSE(apps[1].isRunning);

    catalog.invalidateCache();
    EXPECT_EQ(catalog.discoverDovuApps(false).size(), 3u);
    bundle(userApps(), "DovuNet.app");
    EXPECT_EQ(catalog.discoverDovuApps(true).size(), 4u);
}

TEST_F(AppCatalog, launchActivatesARunningInstanceElseStartsTheBundle) {
    const auto ram = bundle(userApps(), "DovuRAM.app", "com.ruvazevu.orvoram");
    const auto beam = bundle(userApps(), "DovuBeam.app");
    NotchAppCatalogService catalog(m_workspace);
    const auto apps = catalog.discoverDovuApps(false);
    const auto& beamApp = apps[0];
    const auto& ramApp = apps[1];

    const RunningApplication runningByName{.processIdentifier = 20, .localizedName = "DOVUBEAM"};
    m_workspace.setRunning({runningByName});
    std::filesystem::remove_all(beam);
    EXPECT_TRUE(catalog.launch(beamApp));
    ASSERT_EQ(m_workspace.activated().size(), 1u);
    EXPECT_EQ(m_workspace.activated()[0], runningByName);

    m_workspace.setRunning({});
    EXPECT_FALSE(catalog.launch(beamApp)) << "the bundle is gone and nothing runs";
    EXPECT_TRUE(catalog.launch(ramApp));
    ASSERT_EQ(m_workspace.opened().size(), 1u);
    EXPECT_EQ(m_workspace.opened()[0].bundle, ram);
    EXPECT_EQ(m_workspace.opened()[0].activation, platform::LaunchActivation::activate);

    m_workspace.setOpenResult(platform::makeError("notExecutable", "no executable"));
    EXPECT_FALSE(catalog.launch(ramApp)) << "a bundle that cannot start is a failed launch";
}

TEST_F(AppCatalog, discoversInTheBackgroundAndAnswersOnTheMainQueue) {
    bundle(userApps(), "DovuRAM.app", "com.ruvazevu.orvoram");
    NotchAppCatalogService catalog(m_workspace);
    platform::ManualMainQueue mainQueue;
    std::optional<std::vector<DiscoveredDovuApp>> delivered;
    {
        platform::ThreadExecutor executor;
        catalog.discoverDovuAppsInBackground(true, executor, mainQueue,
                                             [&](std::vector<DiscoveredDovuApp> apps) { delivered = std::move(apps); });
        executor.waitUntilIdle();
    }
    EXPECT_FALSE(delivered) << "nothing runs before the main queue drains";
    EXPECT_EQ(mainQueue.drain(), 1u);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(names(*delivered), std::vector<std::string>{"DovuRAM"});
}

TEST(AppCatalogKeywords, findsTheRowByEitherFormOfTheName) {
    EXPECT_EQ(NotchAppCatalogService::keywords("DovuRAM"),
              (std::vector<std::string>{"ram", "bellek", "memory", "swap", "disk", "offload"}));
    EXPECT_EQ(NotchAppCatalogService::keywords("orvoram"), NotchAppCatalogService::keywords("DovuRAM"));
    EXPECT_EQ(NotchAppCatalogService::keywords("Kestrabel"), NotchAppCatalogService::keywords("DovuBrowser"));
    EXPECT_TRUE(NotchAppCatalogService::keywords("DovuUnknown").empty());
}

} // namespace
