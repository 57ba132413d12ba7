// The app's real service graph on a desktop of the test's own: every action of the island,
// called through the tabs' bound actions as the views call them, is checked where it lands
// outside the app (the X clipboard, the bus, the sound server, the player, the opener, the
// started program).
#include "DovuNotchApp/App/DovuNotchAppServices.hpp"
#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"
#include "DovuNotchApp/Views/Tabs/NotchTabModelBinding.hpp"
#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "PrivateDesktop.hpp"
#include "support/ChildProcess.hpp"
#include "support/FakeFileManager.hpp"
#include "support/QtEventPump.hpp"

#include <gtest/gtest.h>

#include <sdbus-c++/sdbus-c++.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace notch {
namespace {

using platform::test::pumpUntil;
namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void writeExecutable(const fs::path& file, const std::string& script) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(platform::AtomicFile::write(file, script));
    ::chmod(file.c_str(), 0755);
}

// Runs a desktop tool to its end while the app's event loop keeps answering (the clipboard's
// owner is this process); its output.
std::string runTool(const std::vector<std::string>& command) {
    const fs::path output = testing_support::privateDesktop().home / "tool.out";
    fs::remove(output);
    testing_support::ChildProcess tool(command, {}, output.string());
    EXPECT_TRUE(pumpUntil([&] { return !tool.isRunning(); }, 5000)) << command.front();
    return readText(output);
}

std::vector<std::string> clipboardUris() {
    std::istringstream lines(runTool({"xclip", "-o", "-selection", "clipboard", "-t", "text/uri-list"}));
    std::vector<std::string> uris;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() != '#') {
            uris.push_back(line);
        }
    }
    return uris;
}

// The files on the clipboard as the desktop's file managers read them for a paste.
std::string copiedFiles() {
    return runTool({"xclip", "-o", "-selection", "clipboard", "-t", "x-special/gnome-copied-files"});
}

// The sink input of the process, as the sound server lists it.
std::string sinkInput(int pid) {
    const std::string listing = runTool({"pactl", "list", "sink-inputs"});
    const auto at = listing.find("application.process.id = \"" + std::to_string(pid) + "\"");
    if (at == std::string::npos) {
        return {};
    }
    const auto start = listing.rfind("Sink Input #", at);
    return listing.substr(start, at - start);
}

std::string playbackStatus(const std::string& busName) {
    try {
        auto connection = sdbus::createSessionBusConnection();
        auto proxy = sdbus::createProxy(*connection, busName, "/org/mpris/MediaPlayer2");
        return proxy->getProperty("PlaybackStatus").onInterface("org.mpris.MediaPlayer2.Player").get<std::string>();
    } catch (const sdbus::Error&) {
        return {};
    }
}

// Asks again every quarter of a second (an answer may need a moment) until `done` holds.
bool askUntil(const std::function<void()>& ask, const std::function<bool()>& done, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        ask();
        if (pumpUntil(done, 250)) {
            return true;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::string utcStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

class DovuNotchAppServicesTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = desktop.missing(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        for (const char* tool : {"/usr/bin/mpv", "/usr/bin/xclip", "/usr/bin/pactl", "/usr/bin/zip"}) {
            if (::access(tool, X_OK) != 0) {
                GTEST_SKIP() << tool << " is missing (scripts/install-deps.sh installs it)";
            }
        }
    }

    // A sibling app's bundle whose program notes that it ran. Launching activates a program of
    // the same name or identifier that runs already, anywhere on the machine (a real sibling, a
    // screenshot run's stand-in), so the sibling is one that no other program is.
    void installSibling() {
        const fs::path bundle = home / "Applications" / (sibling + ".app") / "Contents";
        ASSERT_TRUE(platform::AtomicFile::write(
            bundle / "Info.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                   "<key>CFBundleIdentifier</key><string>com.ruvazevu.launchcheck</string>"
                                   "<key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>\n"));
        writeExecutable(bundle / "MacOS" / sibling, "#!/bin/sh\necho started > '" + launched.string() + "'\n");
    }

    // The desktop's web browser, as the opener finds it: a handler of https links that notes the link.
    void installBrowser() {
        const fs::path script = home / "bin" / "browser";
        writeExecutable(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + "'\n");
        ASSERT_TRUE(platform::AtomicFile::write(home / "data" / "applications" / "test-browser.desktop",
                                                "[Desktop Entry]\nType=Application\nName=Browser\nExec=" +
                                                    script.string() + " %u\nMimeType=x-scheme-handler/https;\n"));
        ASSERT_TRUE(
            platform::AtomicFile::write(home / "config" / "mimeapps.list",
                                        "[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n"));
    }

    // A meeting in ten minutes in the desktop's local calendar.
    void scheduleMeeting() {
        const auto start = std::chrono::system_clock::now() + std::chrono::minutes(10);
        ASSERT_TRUE(platform::AtomicFile::write(home / "data" / "evolution" / "calendar" / "system" / "calendar.ics",
                                                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\n"
                                                "BEGIN:VEVENT\r\nUID:standup@tests\r\nDTSTAMP:" +
                                                    utcStamp(start) + "\r\nDTSTART:" + utcStamp(start) +
                                                    "\r\nDTEND:" + utcStamp(start + std::chrono::minutes(30)) +
                                                    "\r\nSUMMARY:Standup\r\nLOCATION:" + meeting +
                                                    "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    }

    testing_support::PrivateDesktop& desktop = testing_support::privateDesktop();
    const fs::path home = desktop.home.path();
    const std::string sibling = "DovuLaunchCheck";
    const fs::path launched = home / "launched.txt";
    const fs::path opened = home / "opened.txt";
    const std::string meeting = "https://meet.google.com/abc-defg-hij";
};

// The app connects to the session bus while Qt starts; the services built with those
// connections hear the suite and find the players on them.
TEST_F(DovuNotchAppServicesTest, theSessionBusConnectionsMadeAheadAreTheOnesTheServicesUse) {
    testing_support::ChildProcess player(
        {"mpv", "--no-video", "--ao=null", "--loop=inf", "--no-terminal", desktop.sound.silence().string()}, {},
        (home / "mpv-ahead.log").string());
    DovuNotchAppServices services(platform::ThreadExecutor::Start::now,
                                  DovuNotchAppServices::connectToSessionBusAhead());
    ASSERT_TRUE(services.notifications->isConnected());
    const auto heard = std::make_shared<std::atomic<bool>>(false);
    const auto observed = services.notifications->observe("com.ruvazevu.suite.command.orvonotch",
                                                          [heard](const std::string&) { *heard = true; });
    auto sender = platform::GioDistributedNotificationCenter::connectToSessionBus();
    ASSERT_TRUE(sender) << sender.error().message;
    (*sender)->post("com.ruvazevu.suite.command.orvonotch");
    EXPECT_TRUE(pumpUntil([&] { return heard->load(); }, 5000));

    const auto listed = [&] {
        const auto names = services.players->playerNames();
        return std::find(names.begin(), names.end(), "org.mpris.MediaPlayer2.mpv") != names.end();
    };
    EXPECT_TRUE(pumpUntil(listed, 10000)) << readText(home / "mpv-ahead.log");
}

TEST_F(DovuNotchAppServicesTest, everyIslandActionReachesTheDesktop) {
    testing_support::FakeFileManager fileManager(desktop.bus.address());
    testing_support::ChildProcess player(
        {"mpv", "--no-video", "--ao=pulse", "--loop=inf", "--no-terminal", desktop.sound.silence().string()}, {},
        (home / "mpv.log").string());
    installSibling();
    installBrowser();
    scheduleMeeting();
    const fs::path first = home / "report.txt";
    const fs::path second = home / "photo.png";
    ASSERT_TRUE(platform::AtomicFile::write(first, "report"));
    ASSERT_TRUE(platform::AtomicFile::write(second, "png"));
    ASSERT_TRUE(pumpUntil([&] { return !sinkInput(player.pid()).empty(); }, 10000)) << readText(home / "mpv.log");

    DovuNotchAppServices services;
    NotchViewModel vm(services.viewModelServices(), services.viewModelEnvironment());
    vm.start();
    const auto actions = [&] { return tabModel(vm).actions; };

    {
        SCOPED_TRACE("shelf");
        vm.addShelfURLs({platform::FileUrl::fromPath(first), platform::FileUrl::fromPath(second)});
        ASSERT_EQ(vm.shelfItems().size(), 2u);
        const auto report = *std::find_if(vm.shelfItems().begin(), vm.shelfItems().end(),
                                          [](const auto& item) { return item.fileName == "report.txt"; });

        actions()->copyShelfItem(report);
        EXPECT_EQ(vm.toastMessage(), "Copied report.txt");
        EXPECT_EQ(clipboardUris(), std::vector<std::string>{platform::FileUrl::fromPath(first)});
        EXPECT_EQ(copiedFiles(), "copy\n" + platform::FileUrl::fromPath(first)) << "what a file manager pastes";

        actions()->copyAllShelfItems();
        auto copied = clipboardUris();
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(copied,
                  (std::vector<std::string>{platform::FileUrl::fromPath(second), platform::FileUrl::fromPath(first)}));
        const std::string pasted = copiedFiles();
        EXPECT_TRUE(pasted == "copy\n" + copied[0] + "\n" + copied[1] ||
                    pasted == "copy\n" + copied[1] + "\n" + copied[0])
            << pasted;

        actions()->revealShelfItem(report);
        EXPECT_TRUE(pumpUntil([&] { return !fileManager.shown().empty(); }));
        EXPECT_EQ(fileManager.shown(), std::vector<std::string>{platform::FileUrl::fromPath(first)});

        actions()->createShelfZipArchive();
        ASSERT_TRUE(pumpUntil([&] { return !vm.isArchivingShelf(); }, 10000));
        ASSERT_TRUE(vm.toastMessage() && vm.toastMessage()->starts_with("ZIP created: ")) << *vm.toastMessage();
        const fs::path archive = home / "Downloads" / vm.toastMessage()->substr(std::string("ZIP created: ").size());
        const std::string listing = runTool({"unzip", "-Z1", archive.string()});
        EXPECT_NE(listing.find("report.txt"), std::string::npos) << listing;
        EXPECT_NE(listing.find("photo.png"), std::string::npos) << listing;
        EXPECT_TRUE(pumpUntil([&] { return fileManager.shown().size() == 2; }));
        EXPECT_EQ(fileManager.shown().back(), platform::FileUrl::fromPath(archive));

        actions()->removeShelfItem(report);
        const auto onDisk = NotchRuriDazevStore::read(home / "data" / "Ruvazevu" / "DovuNotch" / "shelf.json").items;
        ASSERT_EQ(onDisk.size(), 1u);
        EXPECT_EQ(onDisk.front().fileName, "photo.png");
    }
    {
        SCOPED_TRACE("player");
        const std::string busName = "org.mpris.MediaPlayer2.mpv";
        ASSERT_TRUE(askUntil([&] { vm.refreshMedia(); },
                             [&] { return vm.mediaTrack().has_value() && vm.mediaTrack()->isPlaying; }, 10000))
            << readText(home / "mpv.log");
        actions()->performMediaAction(NotchMediaAction::playPause);
        EXPECT_TRUE(pumpUntil([&] { return playbackStatus(busName) == "Paused"; }, 5000));
        actions()->performMediaAction(NotchMediaAction::playPause);
        EXPECT_TRUE(pumpUntil([&] { return playbackStatus(busName) == "Playing"; }, 5000));
    }
    {
        SCOPED_TRACE("sound");
        const auto findPlayer = [&]() -> std::optional<NotchActiveAudioApp> {
            for (const auto& app : vm.activeAudioApps()) {
                if (app.appName == "mpv") {
                    return app;
                }
            }
            return std::nullopt;
        };
        ASSERT_TRUE(askUntil([&] { vm.refreshActiveAudioApps(); }, [&] { return findPlayer().has_value(); }, 5000));
        const auto chip = *findPlayer();
        EXPECT_FALSE(vm.isDovuMixerInstalled());
        EXPECT_TRUE(vm.audioAppIcon(chip)) << "the desktop's icon of the player";
        EXPECT_NE(sinkInput(player.pid()).find("Mute: no"), std::string::npos);
        actions()->toggleMuteAudioApp(chip);
        EXPECT_EQ(vm.toastMessage(), "Muted mpv");
        EXPECT_NE(sinkInput(player.pid()).find("Mute: yes"), std::string::npos);
        actions()->unmuteAllAudioApps();
        EXPECT_NE(sinkInput(player.pid()).find("Mute: no"), std::string::npos);
    }
    {
        SCOPED_TRACE("meeting");
        ASSERT_TRUE(askUntil([&] { vm.refreshCalendarIfAuthorized(true); },
                             [&] { return !vm.calendarEvents().empty(); }, 5000));
        ASSERT_EQ(vm.calendarEvents().front().meetingURL, meeting);
        vm.applyStateEvent(NotchStateMachine::Event::expand(false));
        actions()->openMeetingLink(*vm.calendarEvents().front().meetingURL);
        EXPECT_TRUE(pumpUntil([&] { return readText(opened) == meeting; }, 10000)) << readText(opened);
        EXPECT_EQ(vm.visualState(), NotchVisualState::collapsed) << "joining collapses the island";
    }
    {
        SCOPED_TRACE("launch");
        const auto& apps = vm.discoveredDovuApps();
        const auto app = std::find_if(apps.begin(), apps.end(), [&](const auto& each) { return each.name == sibling; });
        ASSERT_NE(app, apps.end());
        ASSERT_FALSE(app->isRunning) << "another program runs as " << sibling;
        actions()->launchDiscoveredApp(*app);
        EXPECT_TRUE(pumpUntil([&] { return fs::exists(launched); }, 5000));
    }
    vm.tearDown();
}

} // namespace
} // namespace notch
