#include "ViruVor/System/DovuPermissionCenter.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using dovu::DovuCodeSignatureStatus;
using dovu::DovuPermissionCenter;
using dovu::DovuSettingsPane;
using dovu::DovuSystemPermissionKind;
using testing_support::TemporaryDirectory;

TEST(DovuSystemPermissionKind, everyKindHasItsSettingsAddressInTableOrder) {
    const std::pair<const char*, const char*> table[] = {
        {"accessibility", "Privacy_Accessibility"},
        {"screenRecording", "Privacy_ScreenCapture"},
        {"systemAudio", "Privacy_AudioCapture"},
        {"fullDiskAccess", "Privacy_AllFiles"},
        {"filesAndFolders", "Privacy_FilesAndFolders"},
        {"automation", "Privacy_Automation"},
        {"camera", "Privacy_Camera"},
        {"microphone", "Privacy_Microphone"},
        {"localNetwork", "Privacy_LocalNetwork"},
    };
    ASSERT_EQ(dovu::allSystemPermissionKinds.size(), 9u);
    for (size_t index = 0; index < 9; ++index) {
        const auto kind = dovu::allSystemPermissionKinds[index];
        SCOPED_TRACE(table[index].first);
        EXPECT_EQ(dovu::rawValue(kind), table[index].first);
        EXPECT_EQ(dovu::systemPermissionKindFromRawValue(table[index].first), kind);
        EXPECT_EQ(dovu::settingsURL(kind),
                  std::string("x-apple.systempreferences:com.apple.preference.security?") + table[index].second);
    }
    EXPECT_EQ(dovu::systemPermissionKindFromRawValue("Camera"), std::nullopt);
}

TEST(DovuPermissionCenter, classifiesRequirementTexts) {
    struct Case {
        const char* name;
        std::string text;
        DovuCodeSignatureStatus expected;
    };
    const Case cases[] = {
        {"spaces only", "   \n\t", DovuCodeSignatureStatus::unknown()},
        {"identifier and leaf certificate", "  identifier \"com.ruvazevu.orvonotch\" and certificate leaf = H\"abc\"\n",
         DovuCodeSignatureStatus::stableCertificate(
             "identifier \"com.ruvazevu.orvonotch\" and certificate leaf = H\"abc\"")},
        {"anchor", "anchor apple generic", DovuCodeSignatureStatus::stableCertificate("anchor apple generic")},
        {"code hash only", "CDHASH H\"0123\"", DovuCodeSignatureStatus::adHocCDHash("CDHASH H\"0123\"")},
        {"certificate wins over hash", "cdhash H\"01\" or certificate root = H\"02\"",
         DovuCodeSignatureStatus::stableCertificate("cdhash H\"01\" or certificate root = H\"02\"")},
        {"none of the phrases", "identifier \"x\"", DovuCodeSignatureStatus::unknown()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DovuPermissionCenter::classifyCodeRequirement(c.text), c.expected);
    }
    EXPECT_EQ(DovuCodeSignatureStatus::adHocCDHash("cdhash H\"1\"").requirementSummary(), "cdhash H\"1\"");
    EXPECT_EQ(DovuCodeSignatureStatus::unsignedCode().requirementSummary(), "unsigned");
    EXPECT_EQ(DovuCodeSignatureStatus::unknown().requirementSummary(), "unknown");
    EXPECT_TRUE(DovuCodeSignatureStatus::stableCertificate("x").isStableForTCC());
    EXPECT_FALSE(DovuCodeSignatureStatus::adHocCDHash("x").isStableForTCC());
}

TEST(DovuPermissionCenter, linuxProgramsAreUnsignedAndAMissingOneIsUnknown) {
    TemporaryDirectory folder;
    std::ofstream(folder / "program") << "#!/bin/sh\n";
    EXPECT_EQ(DovuPermissionCenter::codeSignatureStatus(folder / "program"), DovuCodeSignatureStatus::unsignedCode());
    EXPECT_EQ(DovuPermissionCenter::codeSignatureStatus(folder / "missing"), DovuCodeSignatureStatus::unknown());
}

TEST(DovuPermissionCenter, anX11SessionGrantsInputAndScreen) {
    EXPECT_TRUE(DovuPermissionCenter::isAccessibilityGranted(true));
    EXPECT_TRUE(DovuPermissionCenter::isScreenRecordingGranted());
}

TEST(DovuPermissionCenter, fullDiskAccessIsRefusedOnlyByAGuardedEntryThatExists) {
    TemporaryDirectory home;
    EXPECT_TRUE(DovuPermissionCenter::isFullDiskAccessGranted(home.path().string(), true)) << "nothing to guard";
    std::filesystem::create_directories(home / "Library" / "Mail");
    EXPECT_TRUE(DovuPermissionCenter::isFullDiskAccessGranted(home.path().string() + "/", false));
    if (::geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind root";
    }
    std::filesystem::permissions(home / "Library" / "Mail", std::filesystem::perms::none);
    EXPECT_FALSE(DovuPermissionCenter::isFullDiskAccessGranted(home.path().string(), false));
    std::filesystem::permissions(home / "Library" / "Mail", std::filesystem::perms::owner_all);
}

TEST(DovuPermissionCenter, normalisesPaths) {
    const std::string home = DovuPermissionCenter::normalizedPath(std::getenv("HOME") ? std::getenv("HOME") : "/");
    const auto cwd = std::filesystem::current_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {"/Users/ana/Work/../Projects/./x/", "/Users/ana/Projects/x"},
        {"/", "/"},
        {"/..", "/"},
        {"~/", home},
        {"~/Desktop", home + "/Desktop"},
        {"relative/dir", cwd + "/relative/dir"},
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(DovuPermissionCenter::normalizedPath(given), expected);
    }
}

TEST(DovuPermissionCenter, aSettingsPaneOpensOnlyWhereTheDesktopHasOne) {
    TemporaryDirectory data;
    TemporaryDirectory programs;
    std::filesystem::create_directories(data / "applications");
    std::ofstream(data / "applications" / "gnome-camera-panel.desktop") << "[Desktop Entry]\n";
    const auto program = programs / "gnome-control-center";
    std::ofstream(program) << "#!/bin/sh\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    EXPECT_EQ(DovuPermissionCenter::settingsPane(DovuSystemPermissionKind::camera, {data.path()}, {programs.path()}),
              (DovuSettingsPane{program, {"camera"}}));
    EXPECT_EQ(
        DovuPermissionCenter::settingsPane(DovuSystemPermissionKind::microphone, {data.path()}, {programs.path()}),
        std::nullopt)
        << "no microphone panel installed";
    EXPECT_EQ(DovuPermissionCenter::settingsPane(DovuSystemPermissionKind::camera, {data.path()}, {}), std::nullopt)
        << "no settings program";
    EXPECT_EQ(
        DovuPermissionCenter::settingsPane(DovuSystemPermissionKind::fullDiskAccess, {data.path()}, {programs.path()}),
        std::nullopt)
        << "Linux has no such pane";
    EXPECT_FALSE(DovuPermissionCenter::openSystemSettings(DovuSystemPermissionKind::automation));
}
