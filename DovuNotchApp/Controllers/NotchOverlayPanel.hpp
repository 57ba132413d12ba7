#pragma once

#include "DovuNotchApp/Controllers/NotchInteractiveContainerView.hpp"
#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Windowing/TimingCurve.hpp"

#include <functional>

namespace notch {

// The always-on-top, borderless panel that hosts the island. It takes clicks wherever its
// frame lies; only its size follows the state. Frames are desktop points, origin top left.
class NotchOverlayPanel {
public:
    virtual ~NotchOverlayPanel() = default;

    virtual bool isVisible() const = 0;
    virtual platform::Rect frame() const = 0;
    // Where the window system last reported the panel: a window manager may keep it elsewhere
    // than its frame (below a top bar, centred on the screen). The frame until a report.
    virtual platform::Rect placedFrame() const = 0;
    virtual void setFrame(const platform::Rect& frame) = 0;
    virtual void setSizeLimits(platform::Size minimum, platform::Size maximum) = 0;
    // A newer animation or setFrame replaces a running one.
    virtual void animateFrame(const platform::Rect& target, double seconds, platform::ui::TimingCurve curve) = 0;
    // Shows the panel without taking focus from the active program.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Takes keyboard focus, for the in-island search field.
    virtual void makeKeyAndOrderFront() = 0;
    // Takes no keyboard focus on its own again after makeKeyAndOrderFront, also where the
    // desktop gives it to the window under the pointer.
    virtual void resignFocus() = 0;

    virtual NotchInteractiveContainerView& containerView() = 0;
    // Escape while the panel has keyboard focus.
    std::function<void()> onEscapePressed;
    // The window system reported where the panel is now.
    std::function<void()> onPlaced;
    // The keyboard focus left the panel for another program.
    std::function<void()> onFocusLeftApp;
};

} // namespace notch
