#include "ViruVor/System/DovuSuiteApp.hpp"
#include "fakes/FakeWorkspace.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using dovu::DovuSuiteApp;
using fakes::FakeWorkspace;
using platform::RunningApplication;
using testing_support::TemporaryDirectory;

namespace {

void writeFile(const std::filesystem::path& file, std::filesystem::perms permissions) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
    std::filesystem::permissions(file, permissions);
}

void writeTool(const std::filesystem::path& file) {
    writeFile(file, std::filesystem::perms::owner_all);
}

} // namespace

TEST(DovuSuiteApp, catalogueHasEveryCaseInDeclarationOrder) {
    const auto& cases = DovuSuiteApp::allCases();
    ASSERT_EQ(cases.size(), 53u);
    EXPECT_EQ(cases.front(), DovuSuiteApp::dovuKill);
    EXPECT_EQ(cases.back(), DovuSuiteApp::dovuDeviceCheck);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].rawValue());
        EXPECT_EQ(static_cast<std::size_t>(DovuSuiteApp::Value(cases[index])), index);
        EXPECT_EQ(DovuSuiteApp::fromRawValue(cases[index].rawValue()), cases[index]);
        EXPECT_EQ(cases[index].id(), cases[index].rawValue());
        EXPECT_FALSE(cases[index].symbolName().empty());
    }
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuSMART).rawValue(), "DovuSMART");
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::rezuZove).rawValue(), "RezuZove");
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuNotch).symbolName(), "rectangle.topthird.inset.filled");
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuVPN).symbolName(),
              DovuSuiteApp(DovuSuiteApp::dovuDeviceCheck).symbolName());
}

TEST(DovuSuiteApp, rawValueMustMatchExactly) {
    EXPECT_EQ(DovuSuiteApp::fromRawValue("DovuRAM"), DovuSuiteApp::dovuRAM);
    for (const char* text : {"orvoram", "dovuRAM", "DOVURAM", "DovuDesign", "", "DovuRAM "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DovuSuiteApp::fromRawValue(text));
    }
}

TEST(DovuSuiteApp, lowercaseIdentifiersMatchTheSuitesNames) {
    struct Row {
        DovuSuiteApp app;
        const char* lowercased;
        const char* bundleIdentifier;
    };
    const Row rows[] = {
        {DovuSuiteApp::dovuNotch, "orvonotch", "com.ruvazevu.orvonotch"},
        {DovuSuiteApp::dovuRAM, "orvoram", "com.ruvazevu.orvoram"},
        {DovuSuiteApp::dovuSMART, "orvosmart", "com.ruvazevu.orvosmart"},
        {DovuSuiteApp::dovuDeviceCheck, "orvodevicecheck", "com.ruvazevu.orvodevicecheck"},
        {DovuSuiteApp::dovuMixer, "orvomixer", "com.ruvazevu.orvomixer"},
        {DovuSuiteApp::dovuMusic, "orvomusic", "com.ruvazevu.orvomusic"},
        {DovuSuiteApp::dovuVM, "orvovm", "com.ruvazevu.orvovm"},
        {DovuSuiteApp::rezuZove, "rezuzove", "com.ruvazevu.rezuzove"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lowercased);
        EXPECT_EQ(row.app.lowercasedRawValue(), row.lowercased);
        EXPECT_EQ(row.app.bundleIdentifier(), row.bundleIdentifier);
    }
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuNotch).bundleName(), "DovuNotch.app");
    for (auto app : DovuSuiteApp::allCases()) {
        SCOPED_TRACE(app.rawValue());
        EXPECT_EQ(app.lowercasedRawValue().find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    }
}

TEST(DovuSuiteApp, toolNamesFollowTheRuleWithTwoExceptions) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuRAM).cliBinaryNames(), (Names{"orvoram-cli", "orvoram"}));
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuNotch).cliBinaryNames(), (Names{"orvonotch-cli", "orvonotch"}));
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuDownloader).cliBinaryNames(),
              (Names{"orvodl", "orvodownloader-cli", "orvodownloader"}));
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuVM).cliBinaryNames(), (Names{"orvovm", "orvovm-cli"}));
}

TEST(DovuSuiteApp, codesAsABareRawValueString) {
    EXPECT_EQ(nlohmann::json(DovuSuiteApp(DovuSuiteApp::dovuRAM)).dump(), "\"DovuRAM\"");
    EXPECT_EQ(nlohmann::json("DovuNotch").get<DovuSuiteApp>(), DovuSuiteApp::dovuNotch);
    for (const char* text : {"\"DovuDesign\"", "\"dovuram\"", "1", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<DovuSuiteApp>(), nlohmann::json::exception);
    }
}

class DovuSuiteAppInstallation : public testing::Test {
protected:
    TemporaryDirectory folder;
    std::filesystem::path home = folder / "home";
    std::filesystem::path userApplications = home / "Applications";
    std::filesystem::path systemApplications = folder / "Applications";
    FakeWorkspace workspace{home, {userApplications, systemApplications}};
    DovuSuiteApp ram = DovuSuiteApp::dovuRAM;
};

TEST_F(DovuSuiteAppInstallation, userCopyWinsOverSystemCopy) {
    EXPECT_FALSE(ram.installedURL(workspace));
    EXPECT_FALSE(ram.isInstalled(workspace));

    std::filesystem::create_directories(systemApplications / "DovuRAM.app");
    EXPECT_EQ(ram.installedURL(workspace), systemApplications / "DovuRAM.app");

    std::filesystem::create_directories(userApplications / "DovuRAM.app");
    EXPECT_EQ(ram.installedURL(workspace), userApplications / "DovuRAM.app");
    EXPECT_TRUE(ram.isInstalled(workspace));
    EXPECT_FALSE(DovuSuiteApp(DovuSuiteApp::dovuKill).isInstalled(workspace));
}

TEST_F(DovuSuiteAppInstallation, bundleToolFoldersComeBeforeTheHomeToolFolder) {
    writeTool(home / ".local/bin/orvoram");
    EXPECT_EQ(ram.cliExecutableURL(workspace), home / ".local/bin/orvoram");

    // Not installed: the bundle's folders are not looked at even when they exist.
    writeTool(folder / "elsewhere/DovuRAM.app/Contents/Helpers/orvoram-cli");
    EXPECT_EQ(ram.cliExecutableURL(workspace), home / ".local/bin/orvoram");

    writeTool(userApplications / "DovuRAM.app/Contents/Helpers/orvoram-cli");
    EXPECT_EQ(ram.cliExecutableURL(workspace), userApplications / "DovuRAM.app/Contents/Helpers/orvoram-cli");
    EXPECT_TRUE(ram.isCLIAvailable(workspace));
}

TEST_F(DovuSuiteAppInstallation, extraFoldersComeFirstInNameOrder) {
    const auto extra = folder / "extra";
    writeTool(userApplications / "DovuRAM.app/Contents/MacOS/orvoram-cli");
    writeTool(extra / "orvoram");
    writeTool(extra / "orvoram-cli");
    writeTool(extra / "orvovm");
    writeTool(extra / "orvovm-cli");
    EXPECT_EQ(ram.cliExecutableURL(workspace, {extra.string()}), extra / "orvoram-cli");
    EXPECT_EQ(DovuSuiteApp(DovuSuiteApp::dovuVM).cliExecutableURL(workspace, {extra.string()}), extra / "orvovm");
}

TEST_F(DovuSuiteAppInstallation, candidateWithoutExecutePermissionIsSkipped) {
    const auto extra = folder / "extra";
    writeFile(extra / "orvoram-cli", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_directories(extra / "orvoram"); // a folder is not a tool either
    writeTool(home / ".local/bin/orvoram-cli");
    EXPECT_EQ(ram.cliExecutableURL(workspace, {extra.string()}), home / ".local/bin/orvoram-cli");
}

class DovuSuiteAppRunning : public DovuSuiteAppInstallation {};

TEST_F(DovuSuiteAppRunning, matchesBundleIdentifierOrNameIgnoringCase) {
    struct Row {
        const char* name;
        RunningApplication application;
        bool running;
    };
    const Row rows[] = {
        {"upperCaseBundleIdentifier", {1000, "COM.RUVAZEVU.ORVORAM", "Something", "/a/X.app"}, true},
        {"lowerCaseNameUnderOtherIdentifier", {1000, "org.example.other", "orvoram", "/a/X.app"}, true},
        {"rawValueNameWithoutIdentifier", {1000, std::nullopt, "DOVURAM", "/a/X.app"}, true},
        {"otherApp", {1000, "com.ruvazevu.orvokill", "DovuKill", "/a/X.app"}, false},
        {"nothingToMatch", {1000, std::nullopt, std::nullopt, "/a/X.app"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        workspace.setRunning({row.application});
        EXPECT_EQ(ram.isRunning(workspace), row.running);
    }
    workspace.setRunning({});
    EXPECT_FALSE(ram.isRunning(workspace));
}

TEST_F(DovuSuiteAppRunning, launchActivatesARunningApp) {
    const RunningApplication running{4242, "com.ruvazevu.orvoram", "DovuRAM", userApplications / "DovuRAM.app"};
    workspace.setRunning({running});
    EXPECT_TRUE(ram.launch(workspace));
    EXPECT_EQ(workspace.activated(), std::vector<RunningApplication>{running});
    EXPECT_TRUE(workspace.opened().empty());
}

TEST_F(DovuSuiteAppRunning, launchOpensTheInstalledBundleAndReportsAFailedStart) {
    EXPECT_FALSE(ram.launch(workspace));
    EXPECT_TRUE(workspace.opened().empty());

    std::filesystem::create_directories(systemApplications / "DovuRAM.app");
    EXPECT_TRUE(ram.launch(workspace));
    ASSERT_EQ(workspace.opened().size(), 1u);
    EXPECT_EQ(workspace.opened()[0].bundle, systemApplications / "DovuRAM.app");
    EXPECT_EQ(workspace.opened()[0].activation, platform::LaunchActivation::activate);

    workspace.setOpenResult(platform::makeError("launchFailed", "no executable"));
    EXPECT_FALSE(ram.launch(workspace));
}

TEST_F(DovuSuiteAppInstallation, fallsBackToTheExecutableLocatorOnPath) {
    const auto pathFolder = folder / "on-path";
    writeTool(pathFolder / "orvoram");
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", pathFolder.c_str(), 1);
    const auto found = ram.cliExecutableURL(workspace);
    const bool kill = DovuSuiteApp(DovuSuiteApp::dovuKill).isCLIAvailable(workspace);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(found, pathFolder / "orvoram");
    EXPECT_FALSE(kill);
}
