#include "Platform/Core/Desktop/UrlSchemeHandler.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

UrlSchemeHandler::Entry notchEntry(std::filesystem::path program = "/opt/Dovu Notch/bin/DovuNotch") {
    return {"com.ruvazevu.orvonotch", "DovuNotch", std::move(program), "orvonotch"};
}

TEST(UrlSchemeHandler, writesAnEntryForTheSchemeAndMakesItTheDefaultOnce) {
    testing_support::TemporaryDirectory folder;
    const UrlSchemeHandler handler(notchEntry(), folder / "data/applications", folder / "config/mimeapps.list");
    EXPECT_EQ(handler.install().value(), true);
    EXPECT_EQ(AtomicFile::read(handler.desktopFile()).value(),
              "[Desktop Entry]\nType=Application\nName=DovuNotch\nExec=\"/opt/Dovu Notch/bin/DovuNotch\" %u\n"
              "Terminal=false\nStartupNotify=false\nMimeType=x-scheme-handler/orvonotch;\n");
    EXPECT_EQ(AtomicFile::read(folder / "config/mimeapps.list").value(),
              "[Default Applications]\nx-scheme-handler/orvonotch=com.ruvazevu.orvonotch.desktop\n");
    EXPECT_EQ(handler.install().value(), false) << "a second run writes nothing";
}

TEST(UrlSchemeHandler, refusesEntriesThatWouldAddKeysOrArguments) {
    struct Row {
        const char* name;
        UrlSchemeHandler::Entry entry;
    };
    const Row rows[] = {
        {"line break in the program", notchEntry("/opt/x\nExec=/bin/sh")},
        {"relative program", notchEntry("bin/DovuNotch")},
        {"scheme with a slash", {"id", "Name", "/bin/DovuNotch", "orvo/notch"}},
        {"identifier with a slash", {"../id", "Name", "/bin/DovuNotch", "orvonotch"}},
        {"name with a line break", {"id", "Name\nMimeType=text/html", "/bin/DovuNotch", "orvonotch"}},
    };
    testing_support::TemporaryDirectory folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const UrlSchemeHandler handler(row.entry, folder / "applications", folder / "mimeapps.list");
        EXPECT_FALSE(handler.install());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "mimeapps.list"));
    // Field codes and quotes in the path stay part of the one program argument.
    const UrlSchemeHandler odd(notchEntry("/opt/100%\"x/DovuNotch"), folder / "a", folder / "m");
    EXPECT_NE(odd.desktopEntry().value().find("Exec=\"/opt/100%%\\\\\"x/DovuNotch\" %u\n"), std::string::npos);
    // A plain path stays bare: the generic opener of desktops without their own takes the first
    // word of Exec literally, quotes included.
    const UrlSchemeHandler plain(notchEntry("/opt/DovuNotch.app/Contents/MacOS/DovuNotch"), folder / "a", folder / "m");
    EXPECT_NE(plain.desktopEntry().value().find("Exec=/opt/DovuNotch.app/Contents/MacOS/DovuNotch %u\n"),
              std::string::npos);
}

TEST(UrlSchemeHandler, readsBackTheProgramOfItsOwnAndOfAnInstalledEntry) {
    testing_support::TemporaryDirectory folder;
    for (const char* program : {"/opt/DovuNotch.app/Contents/MacOS/DovuNotch", "/opt/Dovu Notch/bin/DovuNotch",
                                "/home/ana/100% \"new\" $HOME `x` a\\b/DovuNotch"}) {
        SCOPED_TRACE(program);
        const UrlSchemeHandler handler(notchEntry(program), folder / "applications", folder / "mimeapps.list");
        ASSERT_TRUE(handler.install());
        EXPECT_EQ(handler.registeredProgram(), std::filesystem::path(program));
    }
    const UrlSchemeHandler handler(notchEntry(), folder / "applications", folder / "mimeapps.list");
    struct Row {
        const char* name;
        std::string entry;
        std::optional<std::filesystem::path> program;
    };
    const Row rows[] = {
        {"written by an install", "[Desktop Entry]\nType=Application\nExec=/home/ana/.local/bin/DovuNotch %u\n",
         "/home/ana/.local/bin/DovuNotch"},
        {"relative program", "[Desktop Entry]\nExec=DovuNotch %u\n", std::nullopt},
        {"unclosed quote", "[Desktop Entry]\nExec=\"/opt/Dovu Notch %u\n", std::nullopt},
        {"no Exec key", "[Desktop Entry]\nType=Application\n", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(AtomicFile::write(handler.desktopFile(), row.entry));
        EXPECT_EQ(handler.registeredProgram(), row.program);
    }
    std::filesystem::remove(handler.desktopFile());
    EXPECT_EQ(handler.registeredProgram(), std::nullopt) << "no entry";
}

TEST(DefaultApplications, setsTheOneTypeAndKeepsEverythingElse) {
    struct Row {
        const char* name;
        const char* before;
        const char* after;
    };
    const Row rows[] = {
        {"empty", "", "[Default Applications]\nx-scheme-handler/orvonotch=n.desktop\n"},
        {"other sections only", "[Added Associations]\nx-scheme-handler/orvonotch=n.desktop\n",
         "[Added Associations]\nx-scheme-handler/orvonotch=n.desktop\n\n[Default Applications]\n"
         "x-scheme-handler/orvonotch=n.desktop\n"},
        {"replaces an old default",
         "[Default Applications]\ntext/html=b.desktop\nx-scheme-handler/orvonotch = old.desktop\n",
         "[Default Applications]\ntext/html=b.desktop\nx-scheme-handler/orvonotch=n.desktop\n"},
        {"adds inside the section, before the next",
         "[Default Applications]\ntext/html=b.desktop\n\n[Added Associations]\ntext/plain=e.desktop\n",
         "[Default Applications]\ntext/html=b.desktop\nx-scheme-handler/orvonotch=n.desktop\n\n"
         "[Added Associations]\ntext/plain=e.desktop\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(withDefaultApplication(row.before, "x-scheme-handler/orvonotch", "n.desktop"), row.after);
    }
}

} // namespace
} // namespace platform
