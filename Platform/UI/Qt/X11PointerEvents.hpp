#pragma once

#include "Platform/UI/Windowing/EventAge.hpp"
#include "Platform/UI/Windowing/PointerMonitor.hpp"

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

// The pointer's raw XInput 2 events on the root window: a move or a press anywhere, over
// every program's windows and during other programs' grabs, on the watchers' shared connection
// read when its socket has data (a QSocketNotifier: needs a running Qt event loop). The events
// carry no position: ask position() when it matters.
class X11PointerEvents final : public PointerEvents {
public:
    // Connects to `display` (the DISPLAY variable when empty); none without an X server or
    // when it has no XInput 2.
    static std::unique_ptr<X11PointerEvents> open(const std::string& display = {});

    ~X11PointerEvents() override;
    X11PointerEvents(const X11PointerEvents&) = delete;
    X11PointerEvents& operator=(const X11PointerEvents&) = delete;

    void setWatchesMotion(bool watches) override;
    void setWatchesPresses(bool watches) override;
    std::optional<Point> position() override;

private:
    class Connection;
    explicit X11PointerEvents(std::unique_ptr<Connection> connection);
    void select();
    // Notes an event of a reading; report() tells what the reading brought.
    void take(const xcb_generic_event_t& event);
    void report();

    std::unique_ptr<Connection> m_connection;
    bool m_watchesMotion = false;
    bool m_watchesPresses = false;
    std::optional<std::uint32_t> m_movedAt;
    bool m_pressed = false;
    EventAge m_age;
};

} // namespace platform::ui
