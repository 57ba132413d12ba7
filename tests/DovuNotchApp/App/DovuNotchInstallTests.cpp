#include "support/ChildProcess.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/PrivateXServer.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace {

const std::filesystem::path buildFolder = DOVU_BUILD_DIR;
const std::filesystem::path builtPrograms = DOVU_BUNDLE_EXECUTABLES;

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool hasDebugInformation(const std::filesystem::path& program) {
    return contents(program).find(".debug_info") != std::string::npos;
}

// The processes running `program`, found by their executable: the opener starts the app as a
// child of its own, not of the test.
std::vector<pid_t> processesRunning(const std::filesystem::path& program) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) == program) {
            found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return found;
}

// Ends every process of the installed app when the test ends, passed or not.
class InstalledAppReaper {
public:
    explicit InstalledAppReaper(std::filesystem::path program) : m_program(std::move(program)) {}
    ~InstalledAppReaper() {
        for (const pid_t pid : processesRunning(m_program)) {
            ::kill(pid, SIGKILL);
        }
    }

private:
    std::filesystem::path m_program;
};

} // namespace

// The README's install, into a temporary prefix, then the command-line tool with no app running:
// it hands its URL to the desktop's real opener, which finds the installed desktop entry in the
// prefix's data folder and starts the installed app with it.
TEST(DovuNotchInstall, theInstalledEntryStartsTheInstalledAppThroughTheOpener) {
    if (!std::filesystem::exists("/usr/bin/xdg-open") || !std::filesystem::exists(builtPrograms / "DovuNotch")) {
        GTEST_SKIP() << "needs xdg-open and the built programs";
    }
    testing_support::TemporaryDirectory prefix;
    testing_support::TemporaryDirectory home;
    // The default component only: cmake then records this install in install_manifest_Unspecified.txt,
    // and the install_manifest.txt of a user's own install stays as it was.
    testing_support::ChildProcess install({DOVU_CMAKE_COMMAND, "--install", buildFolder.string(), "--prefix",
                                           prefix.path().string(), "--component", "Unspecified"},
                                          {}, (home / "install.log").string());
    ASSERT_TRUE(waitUntil([&] { return !install.isRunning(); }, 60s));
    ASSERT_TRUE(WIFEXITED(install.exitStatus()) && WEXITSTATUS(install.exitStatus()) == 0)
        << contents(home / "install.log");

    const auto entry = contents(prefix / "share" / "applications" / "com.ruvazevu.orvonotch.desktop");
    EXPECT_NE(entry.find("\nExec=" + (prefix / "bin" / "DovuNotch").string() + " %u\n"), std::string::npos) << entry;
    const auto extension = prefix / "share" / "gnome-shell" / "extensions" / "orvonotch-fullscreen@ruvazevu.com";
    EXPECT_NE(contents(extension / "metadata.json").find("\"uuid\": \"orvonotch-fullscreen@ruvazevu.com\""),
              std::string::npos)
        << "the GNOME Shell extension, where GNOME looks for the user's extensions";
    EXPECT_TRUE(std::filesystem::exists(extension / "extension.js"));
    const auto installedPrograms = prefix / "lib" / "dovunotch" / "DovuNotch.app" / "Contents" / "MacOS";
    for (const char* program : {"DovuNotch", "orvonotch-cli"}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(std::filesystem::exists(installedPrograms / program));
        EXPECT_TRUE(hasDebugInformation(builtPrograms / program)) << "the build keeps its debug information";
        EXPECT_FALSE(hasDebugInformation(installedPrograms / program)) << "the install is stripped";
    }

    testing_support::PrivateXServer display;
    testing_support::PrivateSessionBus bus;
    if (display.display().empty() || !bus.started()) {
        GTEST_SKIP() << "needs Xvfb and dbus-daemon";
    }
    const InstalledAppReaper reaper(installedPrograms / "DovuNotch");
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    // No desktop is named, so xdg-open takes its generic way: the entry's Exec, run as it stands.
    const std::map<std::string, std::string> environment{
        {"DISPLAY", display.display()},
        {"WAYLAND_DISPLAY", ""},
        {"QT_QPA_PLATFORM", "xcb"},
        {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
        {"HOME", home.path().string()},
        {"XDG_DATA_HOME", (prefix / "share").string()},
        {"XDG_DATA_DIRS", "/usr/share"},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_CACHE_HOME", (home / "cache").string()},
        {"XDG_RUNTIME_DIR", (home / "runtime").string()},
        {"XDG_CURRENT_DESKTOP", ""},
        {"DESKTOP_SESSION", ""},
        {"KDE_FULL_SESSION", ""},
        {"GNOME_DESKTOP_SESSION_ID", ""},
    };
    testing_support::ChildProcess send({(prefix / "bin" / "orvonotch-cli").string(), "send", "expand"}, environment,
                                       (home / "send.log").string());
    ASSERT_TRUE(waitUntil([&] { return !send.isRunning(); }, 30s));
    EXPECT_TRUE(WIFEXITED(send.exitStatus()) && WEXITSTATUS(send.exitStatus()) == 0) << contents(home / "send.log");

    const auto log = prefix / "share" / "Ruvazevu" / "DovuNotch" / "logs" / "orvonotch.log";
    EXPECT_TRUE(waitUntil([&] { return contents(log).find("Received URL command: expand") != std::string::npos; }, 10s))
        << contents(log) << contents(home / "send.log");
    const auto running = processesRunning(installedPrograms / "DovuNotch");
    ASSERT_EQ(running.size(), 1u) << "the installed app runs, started by the opener";
    ::kill(running.front(), SIGTERM);
    EXPECT_TRUE(waitUntil([&] { return processesRunning(installedPrograms / "DovuNotch").empty(); }, 5s));
}
