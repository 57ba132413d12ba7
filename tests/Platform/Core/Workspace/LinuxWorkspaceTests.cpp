#include "Platform/Core/Workspace/LinuxWorkspace.hpp"
#include "support/BundleProgramWithHelper.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::LaunchActivation;
using platform::LinuxWorkspace;
using testing_support::TemporaryDirectory;

extern char** environ;

namespace {

void writeInfoPlist(const std::filesystem::path& bundle, const std::string& entries) {
    std::filesystem::create_directories(bundle / "Contents");
    std::ofstream(bundle / "Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << entries
        << "</dict></plist>\n";
}

void writeScript(const std::filesystem::path& file, const std::string& body) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

} // namespace

TEST(LinuxWorkspace, runningApplicationsAreProcessesOfBundleExecutables) {
    TemporaryDirectory folder;
    const auto bundle = folder / "Applications/DovuRAM.app";
    writeInfoPlist(bundle, "<key>CFBundleIdentifier</key><string>com.ruvazevu.orvoram</string>"
                           "<key>CFBundleName</key><string>DovuRAM</string>");
    writeScript(bundle / "Contents/MacOS/DovuRAM", "");
    const auto unnamed = folder / "Applications/Plain.app";
    writeScript(unnamed / "Contents/MacOS/Plain", "");

    const auto proc = folder / "proc";
    std::filesystem::create_directories(proc / "100");
    std::filesystem::create_directories(proc / "200");
    std::filesystem::create_directories(proc / "300");
    std::filesystem::create_directories(proc / "self");
    std::filesystem::create_symlink(bundle / "Contents/MacOS/DovuRAM", proc / "100/exe");
    std::filesystem::create_symlink("/usr/bin/sleep", proc / "200/exe");
    std::filesystem::create_symlink((unnamed / "Contents/MacOS/Plain").string() + " (deleted)", proc / "300/exe");

    LinuxWorkspace workspace(folder / "home", {folder / "Applications"}, proc);
    auto running = workspace.runningApplications();
    std::sort(running.begin(), running.end(),
              [](const auto& a, const auto& b) { return a.processIdentifier < b.processIdentifier; });
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0].processIdentifier, 100);
    EXPECT_EQ(running[0].bundleIdentifier, "com.ruvazevu.orvoram");
    EXPECT_EQ(running[0].localizedName, "DovuRAM");
    EXPECT_EQ(running[0].bundlePath, bundle);
    EXPECT_EQ(running[1].processIdentifier, 300);
    EXPECT_EQ(running[1].bundleIdentifier, std::nullopt);
    EXPECT_EQ(running[1].localizedName, "Plain");

    EXPECT_EQ(workspace.runningApplication(100), running[0]);
    EXPECT_EQ(workspace.runningApplication(300), running[1]);
    for (const int pid : {200, 400, 0, -1}) {
        EXPECT_EQ(workspace.runningApplication(pid), std::nullopt) << pid;
    }
}

TEST(LinuxWorkspace, laterScansFollowProgramsThatStartQuitOrChangeProgram) {
    TemporaryDirectory folder;
    const auto ram = folder / "Applications/DovuRAM.app";
    const auto pulse = folder / "Applications/DovuPulse.app";
    writeInfoPlist(ram, "<key>CFBundleIdentifier</key><string>com.ruvazevu.orvoram</string>");
    writeInfoPlist(pulse, "<key>CFBundleIdentifier</key><string>com.ruvazevu.orvopulse</string>");
    const auto proc = folder / "proc";
    const auto startProcess = [&](int pid, const std::filesystem::path& executable) {
        // A new folder beside the old one, as the kernel gives a new process.
        const auto fresh = proc / ("new-" + std::to_string(pid));
        std::filesystem::create_directories(fresh);
        if (!executable.empty()) {
            std::filesystem::create_symlink(executable, fresh / "exe");
        }
        std::filesystem::remove_all(proc / std::to_string(pid));
        std::filesystem::rename(fresh, proc / std::to_string(pid));
    };
    const auto changeProgram = [&](int pid, const std::filesystem::path& executable) {
        std::filesystem::remove(proc / std::to_string(pid) / "exe");
        std::filesystem::create_symlink(executable, proc / std::to_string(pid) / "exe");
    };
    LinuxWorkspace workspace(folder / "home", {folder / "Applications"}, proc, std::chrono::milliseconds(0));
    const auto running = [&] {
        std::map<int, std::string> identifiers;
        for (const auto& application : workspace.runningApplications()) {
            identifiers[application.processIdentifier] = application.bundleIdentifier.value_or("");
        }
        return identifiers;
    };
    // What looking up each process alone gives, after the scan.
    const auto lookedUp = [&] {
        std::map<int, std::string> identifiers;
        for (const int pid : {100, 200, 300}) {
            if (const auto application = workspace.runningApplication(pid)) {
                identifiers[pid] = application->bundleIdentifier.value_or("");
            }
        }
        return identifiers;
    };
    using Running = std::map<int, std::string>;

    startProcess(100, ram / "Contents/MacOS/DovuRAM");
    startProcess(200, {}); // no link to read, as a kernel thread
    startProcess(300, "/usr/bin/sh");
    EXPECT_EQ(running(), (Running{{100, "com.ruvazevu.orvoram"}}));
    EXPECT_EQ(lookedUp(), (Running{{100, "com.ruvazevu.orvoram"}}));

    changeProgram(300, pulse / "Contents/MacOS/DovuPulse");
    EXPECT_EQ(running(), (Running{{100, "com.ruvazevu.orvoram"}, {300, "com.ruvazevu.orvopulse"}}));
    EXPECT_EQ(lookedUp(), running());

    changeProgram(300, ram / "Contents/MacOS/DovuRAM");
    std::filesystem::remove_all(proc / "100");
    EXPECT_EQ(running(), (Running{{300, "com.ruvazevu.orvoram"}}));
    EXPECT_EQ(lookedUp(), running());

    // A process whose link could not be read is passed over while it lives; a new process
    // under its pid is read again. A lookup reads the link whatever the scans learnt.
    std::filesystem::create_symlink(pulse / "Contents/MacOS/DovuPulse", proc / "200/exe");
    EXPECT_EQ(running(), (Running{{300, "com.ruvazevu.orvoram"}}));
    EXPECT_EQ(lookedUp(), (Running{{200, "com.ruvazevu.orvopulse"}, {300, "com.ruvazevu.orvoram"}}));
    startProcess(200, pulse / "Contents/MacOS/DovuPulse");
    EXPECT_EQ(running(), (Running{{200, "com.ruvazevu.orvopulse"}, {300, "com.ruvazevu.orvoram"}}));
    EXPECT_EQ(lookedUp(), running());
}

// A new process may start its bundle program a moment after it began as a copy of its parent:
// it is read on every scan until it settles, then only now and then.
TEST(LinuxWorkspace, aProcessRunningAnotherProgramIsReadOnEveryScanUntilItSettlesThenNowAndThen) {
    TemporaryDirectory folder;
    const auto pulse = folder / "Applications/DovuPulse.app";
    writeInfoPlist(pulse, "<key>CFBundleIdentifier</key><string>com.ruvazevu.orvopulse</string>");
    const auto proc = folder / "proc";
    std::filesystem::create_directories(proc / "300");
    std::filesystem::create_symlink("/usr/bin/sh", proc / "300/exe");
    const auto startBundleProgram = [&] {
        std::filesystem::remove(proc / "300/exe");
        std::filesystem::create_symlink(pulse / "Contents/MacOS/DovuPulse", proc / "300/exe");
    };
    const auto lists = [](const LinuxWorkspace& workspace) { return workspace.runningApplications().size() == 1; };

    {
        LinuxWorkspace unsettled(folder / "home", {folder / "Applications"}, proc, std::chrono::hours(1),
                                 std::chrono::hours(1));
        for (int scan = 0; scan < 3; ++scan) {
            EXPECT_FALSE(lists(unsettled));
        }
        startBundleProgram();
        EXPECT_TRUE(lists(unsettled)) << "a process within its settle time was passed over";
    }

    std::filesystem::remove(proc / "300/exe");
    std::filesystem::create_symlink("/usr/bin/sh", proc / "300/exe");
    LinuxWorkspace settled(folder / "home", {folder / "Applications"}, proc, std::chrono::milliseconds(0),
                           std::chrono::milliseconds(500));
    EXPECT_FALSE(lists(settled));
    EXPECT_FALSE(lists(settled));
    startBundleProgram();
    EXPECT_FALSE(lists(settled)) << "a settled process was read again at once";
    EXPECT_TRUE(waitFor([&] { return lists(settled); })) << "a settled process was never read again";
}

TEST(LinuxWorkspace, findsAProgramRunningFromABundleInTheRealProcessList) {
    TemporaryDirectory folder;
    const auto bundle = folder / "DovuSleep.app";
    const auto executable = bundle / "Contents/MacOS/DovuSleep";
    std::filesystem::create_directories(executable.parent_path());
    std::filesystem::copy_file("/usr/bin/sleep", executable);

    pid_t child = 0;
    std::string program = executable.string();
    char seconds[] = "10";
    char* arguments[] = {program.data(), seconds, nullptr};
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);

    LinuxWorkspace workspace;
    const bool found = waitFor([&] {
        for (const auto& application : workspace.runningApplications()) {
            if (application.processIdentifier == child) {
                return application.bundlePath == bundle && application.localizedName == "DovuSleep";
            }
        }
        return false;
    });
    EXPECT_TRUE(found);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A bundle program (a shell) whose helper child runs a program from no bundle, as a browser's
// sound process does: looked up alone, each process is what the scan lists.
TEST(LinuxWorkspace, aProcessLookedUpAloneIsWhatTheScanListsForItIncludingAHelperChild) {
    TemporaryDirectory folder;
    const testing_support::BundleProgramWithHelper app(folder / "Applications", "com.ruvazevu.orvoshell", "DovuShell");
    ASSERT_TRUE(app.started());
    const int helper = app.helperPid();

    LinuxWorkspace workspace(folder / "home", {folder / "Applications"}, "/proc");
    std::map<int, platform::RunningApplication> listed;
    for (const auto& application : workspace.runningApplications()) {
        listed.emplace(application.processIdentifier, application);
    }
    for (const int pid : {app.pid(), helper, static_cast<int>(::getpid()), 1}) {
        SCOPED_TRACE(pid);
        const auto found = listed.find(pid);
        EXPECT_EQ(workspace.runningApplication(pid),
                  found == listed.end() ? std::nullopt : std::optional(found->second));
    }
    ASSERT_TRUE(listed.contains(app.pid()));
    EXPECT_EQ(listed.at(app.pid()).bundleIdentifier, "com.ruvazevu.orvoshell");
    EXPECT_FALSE(listed.contains(helper));
}

// Records the processes it was asked to bring forward; answers whether one shows a window.
class RecordingActivator final : public platform::WindowActivator {
public:
    bool activateWindowOf(int processId) override {
        asked.push_back(processId);
        return showsWindow;
    }
    std::vector<int> asked;
    bool showsWindow = true;
};

TEST(LinuxWorkspace, activatingARunningProgramAsksTheWindowManagerForItsWindow) {
    TemporaryDirectory folder;
    LinuxWorkspace workspace(folder.path(), {}, "/proc");
    const platform::RunningApplication self{.processIdentifier = ::getpid()};
    const platform::RunningApplication gone{.processIdentifier = 999999999};
    EXPECT_TRUE(workspace.activate(self)) << "without a window manager it still runs";

    RecordingActivator activator;
    workspace.setWindowActivator(&activator);
    EXPECT_TRUE(workspace.activate(self));
    activator.showsWindow = false;
    EXPECT_TRUE(workspace.activate(self)) << "a program without a window still runs";
    EXPECT_FALSE(workspace.activate(gone));
    EXPECT_EQ(activator.asked, (std::vector<int>{::getpid(), ::getpid()})) << "an ended program is not asked for";
}

TEST(LinuxWorkspace, openApplicationStartsTheDeclaredExecutable) {
    TemporaryDirectory folder;
    const auto bundle = folder / "DovuRAM.app";
    const auto marker = folder / "started";
    writeInfoPlist(bundle, "<key>CFBundleExecutable</key><string>ram-main</string>");
    writeScript(bundle / "Contents/MacOS/ram-main", "echo \"$$ $PWD\" > '" + marker.string() + "'");

    LinuxWorkspace workspace(folder / "home", {folder.path()}, "/proc");
    ASSERT_TRUE(workspace.openApplication(bundle, LaunchActivation::background));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0; }));
    std::string pid, directory;
    std::ifstream(marker) >> pid >> directory;
    EXPECT_EQ(directory, "/");
}

TEST(LinuxWorkspace, openApplicationRefusesBundlesWithoutAUsableExecutable) {
    TemporaryDirectory folder;
    struct Row {
        const char* name;
        std::string plist;
        bool executable;
    };
    const Row rows[] = {
        {"noExecutable", "", false},
        {"notExecutable", "", true},
        {"declaredNameLeavesTheBundle", "<key>CFBundleExecutable</key><string>../../escape</string>", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto bundle = folder / (std::string(row.name) + ".app");
        writeInfoPlist(bundle, row.plist);
        if (row.executable) {
            std::filesystem::create_directories(bundle / "Contents/MacOS");
            std::ofstream(bundle / "Contents/MacOS" / row.name) << "data";
        }
        writeScript(bundle / "escape", "touch '" + (folder / "escaped").string() + "'");
        LinuxWorkspace workspace(folder.path(), {folder.path()}, "/proc");
        auto result = workspace.openApplication(bundle, LaunchActivation::activate);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, "notExecutable");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "escaped"));
}
