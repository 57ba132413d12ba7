#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Login/AutostartEntry.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::AtomicFile;
using platform::AutostartEntry;
using testing_support::TemporaryDirectory;

TEST(AutostartEntry, enablingWritesADesktopEntryAndDisablingRemovesIt) {
    TemporaryDirectory folder;
    const AutostartEntry entry(folder / "autostart" / "com.ruvazevu.orvonotch.desktop", "DovuNotch",
                               "/opt/DovuNotch.app/Contents/MacOS/DovuNotch");
    EXPECT_FALSE(entry.isEnabled());
    ASSERT_TRUE(entry.setEnabled(true));
    EXPECT_TRUE(entry.isEnabled());
    EXPECT_EQ(AtomicFile::read(entry.file()).value(), "[Desktop Entry]\n"
                                                      "Type=Application\n"
                                                      "Name=DovuNotch\n"
                                                      "Exec=\"/opt/DovuNotch.app/Contents/MacOS/DovuNotch\"\n"
                                                      "X-GNOME-Autostart-enabled=true\n");
    ASSERT_TRUE(entry.setEnabled(false));
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_FALSE(std::filesystem::exists(entry.file()));
    EXPECT_TRUE(entry.setEnabled(false)) << "removing an absent entry is no failure";
}

TEST(AutostartEntry, anEntrySwitchedOffByTheSessionIsNotEnabled) {
    struct Case {
        const char* name;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"plain", "[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"hidden", "[Desktop Entry]\nType=Application\nHidden=true\nExec=x\n", false},
        {"switched off", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled = false\n", false},
        {"switch in another group", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        const AutostartEntry entry(folder / "app.desktop", "App", "/usr/bin/app");
        ASSERT_TRUE(AtomicFile::write(entry.file(), c.text));
        EXPECT_EQ(entry.isEnabled(), c.enabled);
    }
}

TEST(AutostartEntry, theProgramPathIsQuotedSoItStaysOneArgument) {
    TemporaryDirectory folder;
    const AutostartEntry entry(folder / "app.desktop", "App", "/home/ana/My Apps/100% \"new\" $HOME `x` a\\b/App");
    const auto text = entry.contents();
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Exec=\"/home/ana/My Apps/100%% \\\\\"new\\\\\" \\\\$HOME \\\\`x\\\\` a\\\\\\\\b/App\"\n"),
              std::string::npos)
        << *text;
}

TEST(AutostartEntry, aPathWithALineBreakIsRefusedAndNothingIsWritten) {
    TemporaryDirectory folder;
    const AutostartEntry entry(folder / "app.desktop", "App", "/tmp/evil\nExec=/bin/sh");
    const auto enabled = entry.setEnabled(true);
    ASSERT_FALSE(enabled);
    EXPECT_EQ(enabled.error().code, "invalidEntry");
    EXPECT_FALSE(std::filesystem::exists(entry.file()));
}

TEST(AutostartEntry, theAutostartFolderIsBelowTheConfigFolder) {
    TemporaryDirectory folder;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(AutostartEntry::autostartDirectory(), folder / "autostart");
    if (previous) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}
