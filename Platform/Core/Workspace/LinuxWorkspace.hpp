#pragma once

#include "Platform/Core/Workspace/WindowActivator.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform {

// Application bundles are folders <Name>.app/Contents/{Info.plist, MacOS/<executable>}.
// Running applications are the processes of /proc whose executable lies in such a bundle.
// A scan reads at most one link per process; what earlier scans learnt saves the rest: a
// process whose link stays unreadable (a kernel thread, another user's process) is passed over
// for its lifetime, one that two scans in a row found running another program is read again
// only now and then, and a bundle program's description is kept while it runs the same
// executable.
class LinuxWorkspace final : public Workspace {
public:
    // How long a new process may take to become what it will run: it begins as a copy of its
    // parent, maybe another user's, and then changes user and starts its own program.
    static constexpr std::chrono::milliseconds defaultSettleTime{1000};
    // A process that starts a bundle program later than that (a wrapper that waits before it
    // hands over) is seen within this time.
    static constexpr std::chrono::milliseconds defaultOtherProgramRecheckTime{30000};

    // ~/Applications, then /Applications, and the system's /proc.
    LinuxWorkspace();
    // A process whose link stays unreadable for `settleTime` is passed over from then on; one
    // read again after `settleTime` and still running a program from no bundle is read next
    // after `otherProgramRecheckTime`.
    LinuxWorkspace(std::filesystem::path home, std::vector<std::filesystem::path> applicationDirectories,
                   std::filesystem::path processRoot, std::chrono::milliseconds settleTime = defaultSettleTime,
                   std::chrono::milliseconds otherProgramRecheckTime = defaultOtherProgramRecheckTime);

    std::filesystem::path homeDirectory() const override;
    std::vector<std::filesystem::path> applicationDirectories() const override;
    std::vector<RunningApplication> runningApplications() const override;
    // Reads the process's link afresh, whatever the scans learnt of it; a bundle program's
    // description known to them is reused.
    std::optional<RunningApplication> runningApplication(int processIdentifier) const override;
    // Asks the window manager to bring the program's window forward when an activator is set
    // and the program shows one; otherwise (no display, a program without windows) it only
    // reports whether the program still runs.
    bool activate(const RunningApplication& application) override;
    // The desktop's window manager, for activate(); none leaves windows alone. It must
    // outlive this workspace.
    void setWindowActivator(WindowActivator* activator) { m_windowActivator = activator; }
    // Starts Contents/MacOS/<CFBundleExecutable> directly (no shell) in its own session, with
    // no standard streams of ours; its exit is reaped in the background. The new program's
    // window placement is its own, so both activations start it the same way.
    Result<void> openApplication(const std::filesystem::path& bundle, LaunchActivation activation) override;

    // The executable that openApplication starts, when the bundle has a usable one.
    static Result<std::filesystem::path> bundleExecutable(const std::filesystem::path& bundle);

private:
    // One process for its whole life: the pid with its /proc folder's inode number.
    struct ProcessKey {
        int pid = 0;
        std::uint64_t inode = 0;

        auto operator<=>(const ProcessKey&) const = default;
    };
    struct UnreadableProcess {
        ProcessKey key;
        std::chrono::steady_clock::time_point since;
    };
    // A process running a program from no bundle when it was last read.
    struct OtherProgram {
        ProcessKey key;
        std::chrono::steady_clock::time_point firstRead;
        std::chrono::steady_clock::time_point lastRead;
        // Read again at least the settle time after its first read, so past its start.
        bool settled = false;
    };
    struct BundleProgram {
        ProcessKey key;
        std::string executable;
        RunningApplication application;
    };
    // What one scan saw, for the next one.
    struct ScanMemory {
        std::vector<UnreadableProcess> unreadable; // sorted by key
        std::vector<OtherProgram> otherPrograms;   // sorted by key
        std::vector<BundleProgram> bundlePrograms;

        std::optional<std::chrono::steady_clock::time_point> firstUnreadable(const ProcessKey& key) const;
        const OtherProgram* otherProgram(const ProcessKey& key) const;
        const BundleProgram* bundleProgram(const ProcessKey& key, std::string_view executable) const;
    };

    std::filesystem::path m_home;
    std::vector<std::filesystem::path> m_applicationDirectories;
    std::filesystem::path m_processRoot;
    std::chrono::milliseconds m_settleTime;
    std::chrono::milliseconds m_otherProgramRecheckTime;
    WindowActivator* m_windowActivator = nullptr;
    mutable std::mutex m_memoryMutex;
    // Guarded by m_memoryMutex, which is never held while scanning.
    mutable ScanMemory m_memory;
};

} // namespace platform
