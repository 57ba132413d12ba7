#include "Platform/Core/Workspace/LinuxWorkspace.hpp"

#include "Platform/Core/Bundle/InfoPlist.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Processes/DetachedProcess.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view deletedSuffix = " (deleted)";

// Every bundle's program lies in <Name>.app/Contents/MacOS.
constexpr std::string_view bundleProgramFolder = "/Contents/MacOS/";

// The pid a /proc entry names, or 0 for the entries that are no process.
int processIdentifier(const char* name) {
    const std::string_view text(name);
    int pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    return error == std::errc() && end == text.data() + text.size() ? pid : 0;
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

// The program an exe link read into `capacity` bytes names, without the mark of a file replaced
// since it started; empty when the link did not fit.
std::string_view linkedProgram(const char* target, ssize_t length, std::size_t capacity) {
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        return {};
    }
    std::string_view program(target, static_cast<std::size_t>(length));
    if (program.ends_with(deletedSuffix)) {
        program.remove_suffix(deletedSuffix.size());
    }
    return program;
}

// A name from a bundle's own file: it must stay inside Contents/MacOS.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

RunningApplication describe(int processIdentifier, std::uint64_t processInstance, const std::filesystem::path& bundle) {
    RunningApplication application{
        .processIdentifier = processIdentifier, .bundlePath = bundle, .processInstance = processInstance};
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
                               std::filesystem::path processRoot, std::chrono::milliseconds settleTime,
                               std::chrono::milliseconds otherProgramRecheckTime)
    : m_home(std::move(home)), m_applicationDirectories(std::move(applicationDirectories)),
      m_processRoot(std::move(processRoot)), m_settleTime(settleTime),
      m_otherProgramRecheckTime(otherProgramRecheckTime) {}

std::filesystem::path LinuxWorkspace::homeDirectory() const {
    return m_home;
}

std::vector<std::filesystem::path> LinuxWorkspace::applicationDirectories() const {
    return m_applicationDirectories;
}

std::vector<RunningApplication> LinuxWorkspace::runningApplications() const {
    // Taken, not copied: a scan running at the same time starts from nothing and is only slower.
    ScanMemory previous;
    {
        std::lock_guard lock(m_memoryMutex);
        previous = std::exchange(m_memory, {});
    }
    ScanMemory current;
    std::vector<RunningApplication> applications;
    const auto now = std::chrono::steady_clock::now();

    const int folder = ::open(m_processRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = folder < 0 ? nullptr : ::fdopendir(folder);
    if (listing == nullptr) {
        if (folder >= 0) {
            ::close(folder);
        }
        return applications;
    }
    char target[PATH_MAX + 1];
    while (const dirent* entry = ::readdir(listing)) {
        const int pid = processIdentifier(entry->d_name);
        if (pid < 1) {
            continue;
        }
        // A pid taken by a new process comes with a new inode number for its folder.
        const ProcessKey key{pid, entry->d_ino};
        const auto firstUnreadable = previous.firstUnreadable(key);
        if (firstUnreadable && now - *firstUnreadable >= m_settleTime) {
            current.unreadable.push_back({key, *firstUnreadable});
            continue;
        }
        const auto* other = previous.otherProgram(key);
        if (other && other->settled && now - other->lastRead < m_otherProgramRecheckTime) {
            current.otherPrograms.push_back(*other);
            continue;
        }
        const auto noteOtherProgram = [&] {
            const auto firstRead = other ? other->firstRead : now;
            current.otherPrograms.push_back({key, firstRead, now, other && now - firstRead >= m_settleTime});
        };
        char link[32];
        std::snprintf(link, sizeof link, "%s/exe", entry->d_name);
        const ssize_t length = ::readlinkat(folder, link, target, sizeof target);
        if (length < 0) {
            if (errno == ENOENT || errno == EACCES) {
                current.unreadable.push_back({key, firstUnreadable.value_or(now)});
            }
            continue;
        }
        const auto executable = linkedProgram(target, length, sizeof target);
        if (executable.empty()) {
            continue;
        }
        if (executable.find(bundleProgramFolder) == std::string_view::npos) {
            noteOtherProgram();
            continue;
        }
        if (const auto* known = previous.bundleProgram(key, executable)) {
            current.bundlePrograms.push_back(*known);
            applications.push_back(known->application);
        } else if (auto bundle = bundleOfExecutable(std::filesystem::path(executable))) {
            applications.push_back(describe(pid, key.inode, *bundle));
            current.bundlePrograms.push_back({key, std::string(executable), applications.back()});
        } else {
            noteOtherProgram();
        }
    }
    ::closedir(listing);
    const auto byKey = [](const auto& left, const auto& right) { return left.key < right.key; };
    std::sort(current.unreadable.begin(), current.unreadable.end(), byKey);
    std::sort(current.otherPrograms.begin(), current.otherPrograms.end(), byKey);

    std::lock_guard lock(m_memoryMutex);
    m_memory = std::move(current);
    return applications;
}

std::optional<RunningApplication> LinuxWorkspace::runningApplication(int processIdentifier) const {
    if (processIdentifier < 1) {
        return std::nullopt;
    }
    const auto folder = m_processRoot / std::to_string(processIdentifier);
    char target[PATH_MAX + 1];
    const auto executable =
        linkedProgram(target, ::readlink((folder / "exe").c_str(), target, sizeof target), sizeof target);
    if (executable.find(bundleProgramFolder) == std::string_view::npos) {
        return std::nullopt;
    }
    // The folder's inode number, as a scan's listing gives it, tells this process from an
    // earlier one under the same pid.
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const ProcessKey key{processIdentifier, status.st_ino};
    {
        std::lock_guard lock(m_memoryMutex);
        if (const auto* known = m_memory.bundleProgram(key, executable)) {
            return known->application;
        }
    }
    const auto bundle = bundleOfExecutable(std::filesystem::path(executable));
    if (!bundle) {
        return std::nullopt;
    }
    auto application = describe(processIdentifier, key.inode, *bundle);
    // Kept for the next scan and lookup, one entry per pid so that repeated lookups pile up none.
    std::lock_guard lock(m_memoryMutex);
    std::erase_if(m_memory.bundlePrograms,
                  [&](const BundleProgram& program) { return program.key.pid == processIdentifier; });
    m_memory.bundlePrograms.push_back({key, std::string(executable), application});
    return application;
}

std::optional<std::chrono::steady_clock::time_point>
LinuxWorkspace::ScanMemory::firstUnreadable(const ProcessKey& key) const {
    const auto found = std::lower_bound(
        unreadable.begin(), unreadable.end(), key,
        [](const UnreadableProcess& process, const ProcessKey& wanted) { return process.key < wanted; });
    if (found == unreadable.end() || found->key != key) {
        return std::nullopt;
    }
    return found->since;
}

const LinuxWorkspace::OtherProgram* LinuxWorkspace::ScanMemory::otherProgram(const ProcessKey& key) const {
    const auto found =
        std::lower_bound(otherPrograms.begin(), otherPrograms.end(), key,
                         [](const OtherProgram& process, const ProcessKey& wanted) { return process.key < wanted; });
    return found == otherPrograms.end() || found->key != key ? nullptr : &*found;
}

const LinuxWorkspace::BundleProgram* LinuxWorkspace::ScanMemory::bundleProgram(const ProcessKey& key,
                                                                               std::string_view executable) const {
    const auto found = std::find_if(bundlePrograms.begin(), bundlePrograms.end(), [&](const BundleProgram& program) {
        return program.key == key && program.executable == executable;
    });
    return found == bundlePrograms.end() ? nullptr : &*found;
}

bool LinuxWorkspace::activate(const RunningApplication& application) {
    if (application.processIdentifier <= 0 || ::kill(application.processIdentifier, 0) != 0) {
        return false;
    }
    if (m_windowActivator) {
        m_windowActivator->activateWindowOf(application.processIdentifier);
    }
    return true;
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

    auto started = startDetached(*executable, {}, std::chrono::milliseconds(0), {true, "/"});
    if (!started) {
        return started.error();
    }
    return {};
}

} // namespace platform
