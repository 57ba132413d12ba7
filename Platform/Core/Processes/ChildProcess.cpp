#include "Platform/Core/Processes/ChildProcess.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

Error launchError(const ProcessLaunch& launch, const std::string& what, int number) {
    return makeError("launchFailed", what + " " + launch.executable.string() + ": " + std::strerror(number));
}

void closeDescriptor(int descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

// A descriptor that becomes readable when the child exits; -1 where the kernel has none,
// and the wait then checks the child on a short tick.
int openPidDescriptor(int pid) {
#ifdef SYS_pidfd_open
    const long descriptor = ::syscall(SYS_pidfd_open, pid, 0);
    if (descriptor >= 0) {
        ::fcntl(static_cast<int>(descriptor), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(descriptor);
    }
#endif
    (void)pid;
    return -1;
}

std::vector<std::string> environmentFor(const ProcessLaunch& launch) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string_view::npos) {
            variables.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
        }
    }
    for (const auto& [name, value] : *launch.environmentOverrides) {
        variables[name] = value;
    }
    std::vector<std::string> lines;
    lines.reserve(variables.size());
    for (const auto& [name, value] : variables) {
        lines.push_back(name + "=" + value);
    }
    return lines;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

Result<std::shared_ptr<ChildProcess>> ChildProcess::spawn(const ProcessLaunch& launch) {
    std::array<int, 2> output{-1, -1};
    std::array<int, 2> error{-1, -1};
    const auto closeAll = [&] {
        for (int descriptor : {output[0], output[1], error[0], error[1]}) {
            closeDescriptor(descriptor);
        }
    };
    if (::pipe2(output.data(), O_CLOEXEC) != 0 || ::pipe2(error.data(), O_CLOEXEC) != 0) {
        const int number = errno;
        closeAll();
        return launchError(launch, "cannot create pipes for", number);
    }

    SpawnSetup setup;
    ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&setup.actions, output[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&setup.actions, error[1], STDERR_FILENO);
    if (launch.workingDirectory) {
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, launch.workingDirectory->c_str());
    }
    // Its own process group, so a termination reaches everything it started; and a clean
    // signal state whatever this process blocks or ignores.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaultSignals;
    sigfillset(&defaultSignals);
    ::posix_spawnattr_setpgroup(&setup.attributes, 0);
    ::posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &defaultSignals);
    ::posix_spawnattr_setflags(&setup.attributes,
                               POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argumentStrings;
    argumentStrings.reserve(launch.arguments.size() + 1);
    argumentStrings.push_back(launch.executable.string());
    argumentStrings.insert(argumentStrings.end(), launch.arguments.begin(), launch.arguments.end());
    auto argumentPointers = pointersTo(argumentStrings);
    std::vector<std::string> environmentStrings;
    std::vector<char*> environmentPointers;
    if (launch.environmentOverrides) {
        environmentStrings = environmentFor(launch);
        environmentPointers = pointersTo(environmentStrings);
    }

    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, launch.executable.c_str(), &setup.actions, &setup.attributes, argumentPointers.data(),
                      launch.environmentOverrides ? environmentPointers.data() : environ);
    closeDescriptor(output[1]);
    closeDescriptor(error[1]);
    if (spawned != 0) {
        closeDescriptor(output[0]);
        closeDescriptor(error[0]);
        return launchError(launch, "cannot start", spawned);
    }
    ::fcntl(output[0], F_SETFL, O_NONBLOCK);
    ::fcntl(error[0], F_SETFL, O_NONBLOCK);
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return std::shared_ptr<ChildProcess>(new ChildProcess(pid, output[0], error[0], wake, openPidDescriptor(pid)));
}

ChildProcess::ChildProcess(int pid, int standardOutput, int standardError, int wake, int pidDescriptor)
    : m_pid(pid), m_standardOutput(standardOutput), m_standardError(standardError), m_wake(wake),
      m_pidDescriptor(pidDescriptor) {}

ChildProcess::~ChildProcess() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_reaped) {
            // Never waited for: leave no running group and no zombie behind.
            ::kill(-m_pid, SIGKILL);
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_reaped = true;
        }
    }
    for (int descriptor : {m_standardOutput, m_standardError, m_wake, m_pidDescriptor}) {
        closeDescriptor(descriptor);
    }
}

bool ChildProcess::isRunning() const {
    std::lock_guard lock(m_mutex);
    return !m_reaped;
}

void ChildProcess::requestTermination() {
    {
        std::lock_guard lock(m_mutex);
        if (m_reaped || m_terminationRequested) {
            return;
        }
        m_terminationRequested = true;
        ::kill(-m_pid, SIGTERM);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
}

void ChildProcess::signalGroup(int signal) {
    // The group outlives its leader while a grandchild is in it, so it is signalled even after
    // the child was reaped; its id cannot be reused while the group exists.
    ::kill(-m_pid, signal);
}

bool ChildProcess::reapIfExited(ProcessExit& exit) {
    std::lock_guard lock(m_mutex);
    if (m_reaped) {
        return true;
    }
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(m_pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) {
        return false;
    }
    m_reaped = true;
    if (result < 0) {
        // Reaped elsewhere (SIGCHLD ignored): the status is lost.
        exit.reason = ProcessExit::Reason::exited;
        exit.code = -1;
    } else if (WIFSIGNALED(status)) {
        exit.reason = ProcessExit::Reason::signalled;
        exit.code = WTERMSIG(status);
    } else {
        exit.reason = ProcessExit::Reason::exited;
        exit.code = WEXITSTATUS(status);
    }
    return true;
}

ProcessExit ChildProcess::wait(const OutputHandler& onOutput, const ProcessWaitOptions& options) {
    ProcessExit exit;
    const auto started = Clock::now();
    std::optional<Clock::time_point> killAt;
    std::optional<Clock::time_point> drainUntil;
    bool killed = false;
    bool exited = false;
    std::array<bool, 2> open{true, true};
    const std::array<int, 2> pipes{m_standardOutput, m_standardError};
    std::array<char, 65536> buffer{};

    const auto beginTermination = [&] {
        if (!killAt) {
            killAt = Clock::now() + options.killGrace;
            exit.terminatedByRequest = true;
        }
    };

    while (true) {
        if (!exited && reapIfExited(exit)) {
            exited = true;
            drainUntil = Clock::now() + options.drainGrace;
        }
        if (exited && ((!open[0] && !open[1]) || Clock::now() >= *drainUntil)) {
            break;
        }
        const auto now = Clock::now();
        if (!exited && !killAt && options.timeout && now - started >= *options.timeout) {
            exit.timedOut = true;
            signalGroup(SIGTERM);
            beginTermination();
        }
        if (killAt && !killed && now >= *killAt) {
            signalGroup(SIGKILL);
            killed = true;
        }

        std::optional<Clock::time_point> nextEvent;
        const auto consider = [&](std::optional<Clock::time_point> moment) {
            if (moment && (!nextEvent || *moment < *nextEvent)) {
                nextEvent = moment;
            }
        };
        if (!exited && !killAt && options.timeout) {
            consider(started + *options.timeout);
        }
        if (killAt && !killed) {
            consider(killAt);
        }
        consider(drainUntil);
        if (!exited && m_pidDescriptor < 0) {
            consider(now + std::chrono::milliseconds(10));
        }

        std::vector<pollfd> watched;
        for (std::size_t index = 0; index < pipes.size(); ++index) {
            if (open[index]) {
                watched.push_back({pipes[index], POLLIN, 0});
            }
        }
        watched.push_back({m_wake, POLLIN, 0});
        if (!exited && m_pidDescriptor >= 0) {
            watched.push_back({m_pidDescriptor, POLLIN, 0});
        }
        int timeoutMilliseconds = -1;
        if (nextEvent) {
            const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*nextEvent - Clock::now());
            timeoutMilliseconds = static_cast<int>(std::max<std::int64_t>(0, remaining.count()));
        }
        if (::poll(watched.data(), watched.size(), timeoutMilliseconds) < 0 && errno != EINTR) {
            break;
        }

        for (const auto& entry : watched) {
            if (entry.revents == 0) {
                continue;
            }
            if (entry.fd == m_wake) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof count);
                beginTermination();
                continue;
            }
            for (std::size_t index = 0; index < pipes.size(); ++index) {
                if (entry.fd != pipes[index] || !open[index]) {
                    continue;
                }
                const ssize_t count = ::read(pipes[index], buffer.data(), buffer.size());
                if (count > 0) {
                    if (onOutput) {
                        onOutput(index == 0 ? ProcessStream::standardOutput : ProcessStream::standardError,
                                 std::string_view(buffer.data(), static_cast<std::size_t>(count)));
                    }
                } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
                    open[index] = false;
                }
            }
        }
    }
    if (exit.terminatedByRequest && !killed) {
        // The leader is gone, but nothing it started may outlive a cancelled run.
        signalGroup(SIGKILL);
    }
    return exit;
}

} // namespace platform
