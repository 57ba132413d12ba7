#pragma once

#include "Platform/Core/Result.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What to start: the program, its arguments (without the program's own name), where it
// starts and which variables it sees.
struct ProcessLaunch {
    std::filesystem::path executable;
    std::vector<std::string> arguments;
    // The caller's current folder when absent.
    std::optional<std::filesystem::path> workingDirectory;
    // Variables set on top of the caller's whole environment; absent inherits it unchanged.
    std::optional<std::map<std::string, std::string>> environmentOverrides;
};

enum class ProcessStream { standardOutput, standardError };

struct ProcessExit {
    enum class Reason { exited, signalled };
    Reason reason = Reason::exited;
    // The exit status, or the number of the signal that ended the child.
    int code = 0;
    // True when the wait ended the child itself: a termination request or the time-out.
    bool terminatedByRequest = false;
    bool timedOut = false;
};

struct ProcessWaitOptions {
    // The child (and its process group) is terminated once this has passed since the wait began.
    std::optional<std::chrono::milliseconds> timeout;
    // How long a terminated group has to exit after SIGTERM before it gets SIGKILL.
    std::chrono::milliseconds killGrace{2000};
    // How long the pipes are still read once the child has exited: a grandchild that keeps
    // them open must not hold the caller.
    std::chrono::milliseconds drainGrace{250};
};

// One child started with posix_spawn in a process group of its own, standard input on
// /dev/null and both output streams on pipes. wait() reads the pipes with poll as output
// arrives, so a chatty child never blocks on a full pipe.
class ChildProcess {
public:
    using OutputHandler = std::function<void(ProcessStream, std::string_view)>;

    // Errors: "launchFailed" with the system's reason (missing program, not executable, ...).
    static Result<std::shared_ptr<ChildProcess>> spawn(const ProcessLaunch& launch);

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return m_pid; }
    bool isRunning() const;

    // Blocks until the child has exited and its pipes are drained (or the drain grace is over).
    // `onOutput` runs on this thread, once per read, with that read's bytes. Call once.
    ProcessExit wait(const OutputHandler& onOutput, const ProcessWaitOptions& options = {});

    // Any thread: sends SIGTERM to the child's process group and makes wait() escalate to
    // SIGKILL after the kill grace. Does nothing once the child has been reaped.
    void requestTermination();

private:
    ChildProcess(int pid, int standardOutput, int standardError, int wake, int pidDescriptor);

    bool reapIfExited(ProcessExit& exit);
    void signalGroup(int signal);

    const int m_pid;
    const int m_standardOutput;
    const int m_standardError;
    const int m_wake;
    const int m_pidDescriptor;

    mutable std::mutex m_mutex;
    // Guarded by m_mutex: once reaped the pid may belong to another process.
    bool m_reaped = false;
    bool m_terminationRequested = false;
};

} // namespace platform
