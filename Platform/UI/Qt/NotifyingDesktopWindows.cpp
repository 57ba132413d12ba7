#include "Platform/UI/Qt/NotifyingDesktopWindows.hpp"

#include <QTimer>

namespace platform::ui {

NotifyingDesktopWindows::NotifyingDesktopWindows() : m_windowsChangedSoon(std::make_unique<QTimer>()) {
    m_windowsChangedSoon->setSingleShot(true);
    m_windowsChangedSoon->setInterval(noticeInterval);
    QObject::connect(m_windowsChangedSoon.get(), &QTimer::timeout, m_windowsChangedSoon.get(),
                     [this] { m_windowsChanged.notify(); });
}

NotifyingDesktopWindows::~NotifyingDesktopWindows() = default;

void NotifyingDesktopWindows::tellWindowsChangedSoon() {
    if (!m_windowsChangedSoon->isActive()) {
        m_windowsChangedSoon->start();
    }
}

Subscription NotifyingDesktopWindows::onActiveWorkspaceChanged(std::function<void()> observer) {
    return m_workspaceChanged.subscribe(std::move(observer));
}

Subscription NotifyingDesktopWindows::onActiveWindowChanged(std::function<void()> observer) {
    return m_activeWindowChanged.subscribe(std::move(observer));
}

Subscription NotifyingDesktopWindows::onWindowsChanged(std::function<void()> observer) {
    return m_windowsChanged.subscribe(std::move(observer));
}

} // namespace platform::ui
