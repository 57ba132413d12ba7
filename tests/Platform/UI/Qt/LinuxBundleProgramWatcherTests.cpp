#include "Platform/Core/Workspace/LinuxWorkspace.hpp"
#include "Platform/UI/Qt/LinuxBundleProgramWatcher.hpp"
#include "support/ChildProcess.hpp"
#include "support/GuiApplication.hpp"
#include "support/QtEventPump.hpp"
#include "support/TemporaryDirectory.hpp"

#include <QObject>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using test::pumpUntil;
using testing_support::ChildProcess;
using testing_support::TemporaryDirectory;

// <folder>/<name>.app whose program is a copy of `program`.
std::filesystem::path makeBundle(const std::filesystem::path& folder, const std::string& name,
                                 const std::filesystem::path& program) {
    const auto executable = folder / (name + ".app") / "Contents/MacOS" / name;
    std::filesystem::create_directories(executable.parent_path());
    std::filesystem::copy_file(program, executable);
    return executable;
}

class LinuxBundleProgramWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        test::ensureGuiApplication();
        watcher = LinuxBundleProgramWatcher::create(&context);
        if (!watcher) {
            GTEST_SKIP() << "the kernel offers no inotify or no pidfd";
        }
    }

    QObject context;
    std::unique_ptr<LinuxBundleProgramWatcher> watcher;
    TemporaryDirectory folder;
};

TEST_F(LinuxBundleProgramWatcherTest, TellsAProgramStartedInABundleAndItsEnd) {
    const auto applications = folder / "Applications";
    const auto executable = makeBundle(applications, "DovuSleep", "/bin/sleep");
    int hints = 0;
    auto starts = watcher->watchStarts({applications}, [&] { ++hints; });
    ASSERT_TRUE(starts);

    ChildProcess program({executable.string(), "30"}, {});
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(pumpUntil([&] { return hints > 0; }, 5000));

    const LinuxWorkspace workspace(folder / "home", {applications}, "/proc");
    std::optional<RunningApplication> listed;
    ASSERT_TRUE(pumpUntil([&] { return (listed = workspace.runningApplication(program.pid())).has_value(); }, 5000));
    bool ended = false;
    auto end = watcher->watchEnd(*listed, [&] { ended = true; });
    program.stop();
    EXPECT_TRUE(pumpUntil([&] { return ended; }, 5000));
}

TEST_F(LinuxBundleProgramWatcherTest, FollowsAnApplicationFolderMadeAndABundleMovedInAfterTheWatchBegan) {
    const auto applications = folder / "Applications";
    int hints = 0;
    auto starts = watcher->watchStarts({applications}, [&] { ++hints; });
    ASSERT_TRUE(starts);

    std::filesystem::create_directory(applications);
    // Made elsewhere, so that only the move and the start happen in the watched folder.
    makeBundle(folder / "staging", "DovuTrue", "/bin/true");
    std::filesystem::rename(folder / "staging/DovuTrue.app", applications / "DovuTrue.app");
    EXPECT_TRUE(pumpUntil([&] { return hints > 0; }, 5000)) << "a bundle that arrived is not told";

    hints = 0;
    ChildProcess program({(applications / "DovuTrue.app/Contents/MacOS/DovuTrue").string()}, {});
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(pumpUntil([&] { return hints > 0; }, 5000)) << "a start in the arrived bundle is not told";
}

// A process listed but gone by the time it is watched, or whose pid another process took since:
// its end is told at once; a process that still runs is not.
TEST_F(LinuxBundleProgramWatcherTest, TellsAtOnceTheEndOfAProcessGoneOrWhosePidWasTaken) {
    ChildProcess finished({"/bin/true"}, {});
    const int finishedPid = finished.pid();
    ASSERT_TRUE(pumpUntil([&] { return !finished.isRunning(); }, 5000));
    struct stat self {};
    ASSERT_EQ(::stat(("/proc/" + std::to_string(::getpid())).c_str(), &self), 0);

    struct Case {
        const char* name;
        RunningApplication application;
        bool endsAtOnce;
    };
    const auto own = [&](std::uint64_t instance) {
        return RunningApplication{.processIdentifier = ::getpid(), .processInstance = instance};
    };
    const Case cases[] = {
        {"gone", {.processIdentifier = finishedPid}, true},
        {"pidTakenByAnother", own(self.st_ino + 1), true},
        {"stillRunning", own(self.st_ino), false},
    };
    std::vector<bool> ended(std::size(cases));
    std::vector<Subscription> watches;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        watches.push_back(watcher->watchEnd(cases[index].application, [&ended, index] { ended[index] = true; }));
    }
    EXPECT_TRUE(pumpUntil([&] { return ended[0] && ended[1]; }, 5000));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(ended[index], cases[index].endsAtOnce) << cases[index].name;
    }
}

} // namespace
} // namespace platform
