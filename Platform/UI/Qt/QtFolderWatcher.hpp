#pragma once

#include "Platform/Core/Files/FolderWatcher.hpp"

class QObject;

namespace platform {

// Folder changes through Qt's file-system watcher (inotify on Linux), on the event loop of the
// thread that owns `context`. Watches die with the context.
class QtFolderWatcher final : public FolderWatcher {
public:
    explicit QtFolderWatcher(QObject* context);
    Subscription watch(const std::filesystem::path& folder, std::function<void()> changed) override;

private:
    QObject* m_context;
};

} // namespace platform
