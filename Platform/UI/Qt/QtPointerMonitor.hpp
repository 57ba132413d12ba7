#pragma once

#include "Platform/UI/Windowing/PointerMonitor.hpp"

#include <memory>

namespace platform::ui {

// Polls the pointer (and, under X11, its buttons) on the Qt event loop at the given interval
// and feeds a PointerTracker: one cheap query per tick, no grab, so other programs keep every
// event. Moves are reported while the monitor runs; presses need X11.
class QtPointerMonitor {
public:
    explicit QtPointerMonitor(int intervalMilliseconds);
    ~QtPointerMonitor();

    PointerTracker& tracker() { return m_tracker; }
    void start();
    void stop();
    bool isRunning() const;
    // Takes effect from the next tick.
    void setInterval(int intervalMilliseconds);

    static PointerSample sampleNow();

private:
    class Timer;
    PointerTracker m_tracker;
    std::unique_ptr<Timer> m_timer;
};

} // namespace platform::ui
