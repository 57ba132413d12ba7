#pragma once

#include "DovuNotchApp/ViewModel/NotchViewModelServices.hpp"
#include "DovuNotchApp/ViewModel/NotchWorkspaceApplicationEvents.hpp"
#include "Platform/UI/Windowing/DesktopWindows.hpp"

namespace notch {

// The island's full-screen test and activation notices over the desktop's window list.
class NotchDesktopFullscreenDetector final : public NotchFullscreenDetector {
public:
    // The window list must outlive this object and every subscription it hands out.
    explicit NotchDesktopFullscreenDetector(platform::ui::DesktopWindows& windows) : m_windows(windows) {}

    bool hasFullscreenWindow(const platform::ui::ScreenDescription& screen) override {
        return m_windows.hasFullScreenWindow(screen);
    }
    // Another window coming to the front stands in for another program being activated.
    NotchWorkspaceApplicationEvents::ActivationSource activationSource() {
        return [&windows = m_windows](std::function<void()> handler) {
            return windows.onActiveWindowChanged(std::move(handler));
        };
    }

private:
    platform::ui::DesktopWindows& m_windows;
};

} // namespace notch
