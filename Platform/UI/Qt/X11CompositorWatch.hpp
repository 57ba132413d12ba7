#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

// Whether a compositing manager runs on the X screen: it owns the _NET_WM_CM_S<screen>
// selection. Without one, transparent pixels of a window show black, so windows cut their
// shape instead. Owner changes arrive as XFixes selection notices on the watchers' shared
// connection, read when its socket has data (needs a running Qt event loop); nothing is polled.
class X11CompositorWatch {
public:
    // The process's watch on the display Qt uses; on other platforms (Wayland, offscreen) it
    // always answers that the desktop composites.
    static X11CompositorWatch& shared();

    // Connects to `display` (the DISPLAY variable when empty); none watches nothing and
    // answers that the desktop composites.
    explicit X11CompositorWatch(const std::optional<std::string>& display);
    ~X11CompositorWatch();
    X11CompositorWatch(const X11CompositorWatch&) = delete;
    X11CompositorWatch& operator=(const X11CompositorWatch&) = delete;

    bool isCompositing() const { return m_compositing; }
    // Told when a compositing manager starts or stops.
    ChangeSignal& changed() { return m_changed; }

private:
    class Connection;
    // Asks the owner again when a notice of the reading told of a change.
    void readNotices();

    std::unique_ptr<Connection> m_connection;
    Subscription m_reading;
    bool m_ownerChanged = false;
    bool m_compositing = true;
    ChangeSignal m_changed;
};

} // namespace platform::ui
