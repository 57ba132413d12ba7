#include "Platform/Core/Processes/DetachedProcess.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

Result<std::optional<ProcessExit>> startDetached(const std::filesystem::path& program,
                                                 const std::vector<std::string>& arguments,
                                                 std::chrono::milliseconds wait, const DetachedOptions& options) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.discardsOutput) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const std::string workingDirectory = options.workingDirectory.string();
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::string path = program.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int status = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        return makeError("launchFailed", "cannot start " + path + ": " + std::strerror(status));
    }

    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int waitStatus = 0;
        const pid_t reaped = ::waitpid(child, &waitStatus, WNOHANG);
        if (reaped == child) {
            ProcessExit exit;
            if (WIFSIGNALED(waitStatus)) {
                exit.reason = ProcessExit::Reason::signalled;
                exit.code = WTERMSIG(waitStatus);
            } else {
                exit.code = WEXITSTATUS(waitStatus);
            }
            return std::optional<ProcessExit>(exit);
        }
        if (reaped < 0 && errno != EINTR) {
            return makeError("launchFailed", "lost " + path + ": " + std::strerror(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([child] {
        int ignored = 0;
        while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return std::optional<ProcessExit>();
}

} // namespace platform
