#include "Platform/Core/Workspace/LinuxWorkspace.hpp"

#include "Platform/Core/Bundle/InfoPlist.hpp"
#include "Platform/Core/Files/AppPaths.hpp"

#include <algorithm>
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
namespace {

constexpr std::string_view deletedSuffix = " (deleted)";

bool isProcessIdentifier(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// <Name>.app/Contents/MacOS/<program> gives <Name>.app.
std::optional<std::filesystem::path> bundleOfExecutable(const std::filesystem::path& executable) {
    const auto macOS = executable.parent_path();
    const auto contents = macOS.parent_path();
    const auto bundle = contents.parent_path();
    if (macOS.filename() != "MacOS" || contents.filename() != "Contents" || bundle.extension() != ".app") {
        return std::nullopt;
    }
    return bundle;
}

// A name from a bundle's own file: it must stay inside Contents/MacOS.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

RunningApplication describe(int processIdentifier, const std::filesystem::path& bundle) {
    RunningApplication application{.processIdentifier = processIdentifier, .bundlePath = bundle};
    auto info = InfoPlist::read(bundle / "Contents" / "Info.plist");
    if (info) {
        application.bundleIdentifier = info->string("CFBundleIdentifier");
        application.localizedName = info->string("CFBundleDisplayName");
        if (!application.localizedName) {
            application.localizedName = info->string("CFBundleName");
        }
    }
    if (!application.localizedName) {
        application.localizedName = bundle.stem().string();
    }
    return application;
}

} // namespace

LinuxWorkspace::LinuxWorkspace()
    : LinuxWorkspace(AppPaths::homeDirectory(), {AppPaths::homeDirectory() / "Applications", "/Applications"},
                     "/proc") {}

LinuxWorkspace::LinuxWorkspace(std::filesystem::path home, std::vector<std::filesystem::path> applicationDirectories,
                               std::filesystem::path processRoot)
    : m_home(std::move(home)), m_applicationDirectories(std::move(applicationDirectories)),
      m_processRoot(std::move(processRoot)) {}

std::filesystem::path LinuxWorkspace::homeDirectory() const {
    return m_home;
}

std::vector<std::filesystem::path> LinuxWorkspace::applicationDirectories() const {
    return m_applicationDirectories;
}

std::vector<RunningApplication> LinuxWorkspace::runningApplications() const {
    std::vector<RunningApplication> applications;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_processRoot, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().string();
        if (!isProcessIdentifier(name)) {
            continue;
        }
        // Other users' processes do not let us read their executable; they are not ours anyway.
        std::error_code linkError;
        auto executable = std::filesystem::read_symlink(entry->path() / "exe", linkError).string();
        if (linkError) {
            continue;
        }
        if (executable.ends_with(deletedSuffix)) {
            executable.resize(executable.size() - deletedSuffix.size());
        }
        if (auto bundle = bundleOfExecutable(executable)) {
            applications.push_back(describe(std::stoi(name), *bundle));
        }
    }
    return applications;
}

bool LinuxWorkspace::activate(const RunningApplication& application) {
    return application.processIdentifier > 0 && ::kill(application.processIdentifier, 0) == 0;
}

Result<std::filesystem::path> LinuxWorkspace::bundleExecutable(const std::filesystem::path& bundle) {
    std::string name = bundle.stem().string();
    if (auto info = InfoPlist::read(bundle / "Contents" / "Info.plist")) {
        if (auto declared = info->string("CFBundleExecutable"); declared && isPlainFileName(*declared)) {
            name = *declared;
        }
    }
    const auto executable = bundle / "Contents" / "MacOS" / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(executable, error) || ::access(executable.c_str(), X_OK) != 0) {
        return makeError("notExecutable", executable.string() + ": no executable to start");
    }
    return executable;
}

Result<void> LinuxWorkspace::openApplication(const std::filesystem::path& bundle, LaunchActivation) {
    auto executable = bundleExecutable(bundle);
    if (!executable) {
        return executable.error();
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, "/");

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::string program = executable->string();
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    const int status = ::posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        return makeError("launchFailed", program + ": " + std::strerror(status));
    }
    std::thread([child] {
        int ignored = 0;
        while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

} // namespace platform
