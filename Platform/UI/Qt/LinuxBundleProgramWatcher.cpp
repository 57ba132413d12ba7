#include "Platform/UI/Qt/LinuxBundleProgramWatcher.hpp"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// What changes which folders are to be watched: an entry made, removed or renamed, or the
// folder itself removed or renamed.
constexpr std::uint32_t structureEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// This C library's header declares it without C linkage.
int pidfdOpen(int pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The inotify watches of the application folders, their bundles and each bundle's program
// folder, followed as bundles come and go.
class StartWatch final : public QObject {
public:
    StartWatch(int inotify, std::vector<std::filesystem::path> applicationDirectories,
               std::function<void()> mayHaveStarted, QObject* parent)
        : QObject(parent), m_inotify(inotify), m_notifier(inotify, QSocketNotifier::Read, this),
          m_applicationDirectories(std::move(applicationDirectories)), m_mayHaveStarted(std::move(mayHaveStarted)) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { read(); });
        rewatch();
    }
    ~StartWatch() override {
        m_notifier.setEnabled(false);
        ::close(m_inotify);
    }

    void end() {
        m_mayHaveStarted = nullptr;
        m_notifier.setEnabled(false);
    }

private:
    // Answers whether a program folder not watched before is watched now.
    bool rewatch() {
        std::map<int, bool> watched; // watch → whether it is a program folder
        const auto watch = [&](const std::filesystem::path& folder, std::uint32_t events) {
            const int descriptor = ::inotify_add_watch(m_inotify, folder.c_str(), events | IN_ONLYDIR);
            if (descriptor >= 0) {
                watched[descriptor] = events == IN_OPEN;
            }
        };
        for (const auto& applications : m_applicationDirectories) {
            if (!isFolder(applications)) {
                // Watched from its parent, to be seen once it is made.
                watch(applications.parent_path(), structureEvents);
                continue;
            }
            watch(applications, structureEvents);
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(applications, error)) {
                const auto& bundle = entry.path();
                if (bundle.extension() != ".app" || !isFolder(bundle)) {
                    continue;
                }
                watch(bundle, structureEvents);
                watch(bundle / "Contents", structureEvents);
                watch(bundle / "Contents" / "MacOS", IN_OPEN);
            }
        }
        bool newProgramFolder = false;
        for (const auto& before : m_watched) {
            if (!watched.contains(before.first)) {
                ::inotify_rm_watch(m_inotify, before.first);
            }
        }
        for (const auto& [descriptor, isProgramFolder] : watched) {
            const auto before = m_watched.find(descriptor);
            newProgramFolder = newProgramFolder || (isProgramFolder && (before == m_watched.end() || !before->second));
        }
        m_watched = std::move(watched);
        return newProgramFolder;
    }

    void read() {
        bool opened = false;
        bool structureChanged = false;
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        while ((length = ::read(m_inotify, buffer, sizeof buffer)) > 0) {
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    opened = true;
                    structureChanged = true;
                } else if (event->mask & IN_IGNORED) {
                    m_watched.erase(event->wd);
                } else if (event->mask & IN_OPEN) {
                    opened = true;
                } else if (event->mask & structureEvents) {
                    structureChanged = true;
                }
            }
        }
        if (structureChanged && rewatch()) {
            // A program started in a bundle as it arrived gave no open to see.
            opened = true;
        }
        // A copy, as the call may end this watch.
        if (auto mayHaveStarted = m_mayHaveStarted; opened && mayHaveStarted) {
            mayHaveStarted();
        }
    }

    int m_inotify;
    QSocketNotifier m_notifier;
    std::vector<std::filesystem::path> m_applicationDirectories;
    std::function<void()> m_mayHaveStarted;
    std::map<int, bool> m_watched; // watch → whether it is a program folder
};

// One process's end: its pidfd turns readable, or it had ended before it could be watched.
class EndWatch final : public QObject {
public:
    EndWatch(int pidfd, std::function<void()> ended, QObject* parent)
        : QObject(parent), m_pidfd(pidfd), m_ended(std::move(ended)) {
        if (m_pidfd < 0) {
            QMetaObject::invokeMethod(
                this, [this] { tellEnded(); }, Qt::QueuedConnection);
            return;
        }
        m_notifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { tellEnded(); });
    }
    ~EndWatch() override {
        if (m_pidfd >= 0) {
            delete m_notifier;
            ::close(m_pidfd);
        }
    }

    void end() {
        m_ended = nullptr;
        if (m_notifier) {
            m_notifier->setEnabled(false);
        }
    }

private:
    void tellEnded() {
        if (m_notifier) {
            // A pidfd stays readable once its process ended.
            m_notifier->setEnabled(false);
        }
        if (auto ended = std::exchange(m_ended, nullptr)) {
            ended();
        }
    }

    int m_pidfd;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_ended;
};

// Disconnected at once so nothing more is told; deleted later because the end may come from
// inside the watch's own call.
template <typename Watch>
Subscription ending(Watch* watch) {
    return Subscription([guarded = QPointer<Watch>(watch)] {
        if (guarded) {
            guarded->end();
            guarded->deleteLater();
        }
    });
}

// A pidfd of the listed process itself: none when it ended or its pid was since given to another
// process, whose /proc folder is another one.
int openProcess(const RunningApplication& application) {
    const int pidfd = pidfdOpen(application.processIdentifier);
    if (pidfd < 0 || application.processInstance == 0) {
        return pidfd;
    }
    struct stat status {};
    const auto folder = "/proc/" + std::to_string(application.processIdentifier);
    if (::stat(folder.c_str(), &status) != 0 || status.st_ino != application.processInstance) {
        ::close(pidfd);
        errno = ESRCH;
        return -1;
    }
    return pidfd;
}

} // namespace

std::unique_ptr<LinuxBundleProgramWatcher> LinuxBundleProgramWatcher::create(QObject* context) {
    const int inotify = ::inotify_init1(IN_CLOEXEC);
    const int pidfd = pidfdOpen(::getpid());
    for (const int descriptor : {inotify, pidfd}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    if (inotify < 0 || pidfd < 0) {
        return nullptr;
    }
    return std::unique_ptr<LinuxBundleProgramWatcher>(new LinuxBundleProgramWatcher(context));
}

std::optional<Subscription>
LinuxBundleProgramWatcher::watchStarts(const std::vector<std::filesystem::path>& applicationDirectories,
                                       std::function<void()> mayHaveStarted) {
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0) {
        return std::nullopt;
    }
    return ending(new StartWatch(inotify, applicationDirectories, std::move(mayHaveStarted), m_context));
}

Subscription LinuxBundleProgramWatcher::watchEnd(const RunningApplication& application, std::function<void()> ended) {
    const int pidfd = openProcess(application);
    if (pidfd < 0 && errno != ESRCH) {
        return {};
    }
    return ending(new EndWatch(pidfd, std::move(ended), m_context));
}

} // namespace platform
