#include "Platform/UI/Qt/QtFolderWatcher.hpp"

#include <QFileSystemWatcher>
#include <QPointer>
#include <QString>

namespace platform {

QtFolderWatcher::QtFolderWatcher(QObject* context) : m_context(context) {}

Subscription QtFolderWatcher::watch(const std::filesystem::path& folder, std::function<void()> changed) {
    auto* watcher = new QFileSystemWatcher(m_context);
    if (!watcher->addPath(QString::fromStdString(folder.string()))) {
        delete watcher;
        return {};
    }
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher,
                     [changed = std::move(changed)](const QString&) { changed(); });
    QPointer<QFileSystemWatcher> guarded(watcher);
    return Subscription([guarded] {
        if (guarded) {
            // Disconnected at once so no later notice is told; deleted later because the end may
            // come from inside the watcher's own signal.
            QObject::disconnect(guarded, nullptr, nullptr, nullptr);
            guarded->deleteLater();
        }
    });
}

} // namespace platform
