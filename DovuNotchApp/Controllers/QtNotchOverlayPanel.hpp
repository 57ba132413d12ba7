#pragma once

#include "DovuNotchApp/Controllers/NotchOverlayPanel.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace notch {

// The island's panel as an overlay hosting window: transparent, borderless, above other
// windows, on every workspace and out of the task bar. Its drags and pointer crossings go
// through the container view.
class QtNotchOverlayPanel final : public NotchOverlayPanel {
public:
    static constexpr const char* windowTitle = "DovuNotch";

    QtNotchOverlayPanel(const platform::Rect& frame, platform::ui::HostingWindow::Builder content);
    ~QtNotchOverlayPanel() override;

    bool isVisible() const override;
    platform::Rect frame() const override;
    platform::Rect placedFrame() const override;
    void setFrame(const platform::Rect& frame) override;
    void setSizeLimits(platform::Size minimum, platform::Size maximum) override;
    void animateFrame(const platform::Rect& target, double seconds, platform::ui::TimingCurve curve) override;
    void orderFront() override;
    void orderOut() override;
    void makeKeyAndOrderFront() override;
    void resignFocus() override;
    NotchInteractiveContainerView& containerView() override { return m_container; }

    // Rebuilds the island's views at the next turn of the event loop.
    void invalidate();
    platform::ui::HostingWindow& window() { return *m_window; }

    // Asks the desktop itself to focus the panel's X11 window, where the window manager takes the
    // window's own request for a call for attention (sway); answers whether it did.
    std::function<bool(std::uint32_t window)> askDesktopForFocus;

private:
    class WindowWatch;

    NotchInteractiveContainerView m_container;
    std::unique_ptr<platform::ui::HostingWindow> m_window;
    std::optional<platform::Rect> m_placedFrame;
    std::unique_ptr<WindowWatch> m_windowWatch;
};

} // namespace notch
