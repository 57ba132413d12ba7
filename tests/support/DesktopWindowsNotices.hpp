#pragma once

#include "Platform/UI/Windowing/DesktopWindows.hpp"
#include "support/QtEventPump.hpp"

#include <utility>

namespace testing_support {

// Counts what a window list tells its observers, for the tests of its backends.
class DesktopWindowsNotices {
public:
    explicit DesktopWindowsNotices(platform::ui::DesktopWindows& windows)
        : m_changed(windows.onWindowsChanged([this] { ++m_windowChanges; })),
          m_active(windows.onActiveWindowChanged([this] { ++activations; })),
          m_workspace(windows.onActiveWorkspaceChanged([this] { ++workspaceChanges; })) {}

    // The window notices that came within a few notice intervals, counted afresh from now on.
    int settle() {
        platform::test::pumpFor(int(platform::ui::DesktopWindows::noticeInterval.count()) * 4);
        return std::exchange(m_windowChanges, 0);
    }

    int activations = 0;
    int workspaceChanges = 0;

private:
    int m_windowChanges = 0;
    platform::Subscription m_changed;
    platform::Subscription m_active;
    platform::Subscription m_workspace;
};

} // namespace testing_support
