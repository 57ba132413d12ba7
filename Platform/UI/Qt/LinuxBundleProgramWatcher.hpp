#pragma once

#include "Platform/Core/Workspace/BundleProgramWatcher.hpp"

#include <memory>

class QObject;

namespace platform {

// Starts and ends from the kernel: inotify tells the opens in each bundle's Contents/MacOS folder
// (starting a program opens it) and the changes of the folders above, and a process's pidfd
// becomes readable when it ends. Both are read on the Qt event loop of the thread that owns
// `context`; watches die with the context.
class LinuxBundleProgramWatcher final : public BundleProgramWatcher {
public:
    // None when the kernel offers no inotify or no pidfd.
    static std::unique_ptr<LinuxBundleProgramWatcher> create(QObject* context);

    std::optional<Subscription> watchStarts(const std::vector<std::filesystem::path>& applicationDirectories,
                                            std::function<void()> mayHaveStarted) override;
    Subscription watchEnd(const RunningApplication& application, std::function<void()> ended) override;

private:
    explicit LinuxBundleProgramWatcher(QObject* context) : m_context(context) {}

    QObject* m_context;
};

} // namespace platform
