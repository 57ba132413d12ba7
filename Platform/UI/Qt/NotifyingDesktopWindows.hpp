#pragma once

#include "Platform/UI/Windowing/DesktopWindows.hpp"

#include <memory>

class QTimer;

namespace platform::ui {

// The notices of a window list that learns of changes as events from the desktop: activations
// and workspace switches are told at once, window changes gathered into one notice a notice
// interval after the first (a QTimer: needs a running Qt event loop).
class NotifyingDesktopWindows : public DesktopWindows {
public:
    ~NotifyingDesktopWindows() override;

    Subscription onActiveWorkspaceChanged(std::function<void()> observer) final;
    Subscription onActiveWindowChanged(std::function<void()> observer) final;
    Subscription onWindowsChanged(std::function<void()> observer) final;

protected:
    NotifyingDesktopWindows();
    void tellWorkspaceChanged() { m_workspaceChanged.notify(); }
    void tellActiveWindowChanged() { m_activeWindowChanged.notify(); }
    // Tells the windows' observers a notice interval from now, unless that notice is pending.
    void tellWindowsChangedSoon();

private:
    ChangeSignal m_workspaceChanged;
    ChangeSignal m_activeWindowChanged;
    ChangeSignal m_windowsChanged;
    std::unique_ptr<QTimer> m_windowsChangedSoon;
};

} // namespace platform::ui
