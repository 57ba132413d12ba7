#pragma once

#include "DovuNotchApp/Controllers/NotchPointerMonitor.hpp"
#include "Platform/Core/Time/Scheduler.hpp"
#include "Platform/UI/Windowing/PointerMonitor.hpp"

#include <functional>
#include <optional>

namespace notch {

// The pointer from the window system's own events: nothing wakes the app while the pointer
// rests. The events say that it moved; where it is, is asked when it matters. During a motion
// pause the moves are not even watched; the pause ends with one look at the pointer, and one
// pause follows the other while the pointer keeps moving far away.
class NotchEventPointerMonitor final : public NotchPointerMonitor {
public:
    // `events` and `scheduler` must outlive the monitor; `where` asks where the pointer is.
    NotchEventPointerMonitor(platform::ui::PointerEvents& events, platform::Scheduler& scheduler,
                             std::function<platform::Point()> where);
    ~NotchEventPointerMonitor() override;

    platform::Point location() const override;
    void start(Moved onMoved, std::function<void()> onButtonPressed) override;
    void stop() override;
    void setWatchesPresses(bool watches) override;
    void setMotionPause(std::chrono::milliseconds pause) override;
    void setIgnoresMotion(bool ignores) override;

    bool isPaused() const { return m_pauseTimer.has_value(); }

private:
    void moved(std::chrono::milliseconds age);
    void beginPause(platform::Point from);
    void endPause();

    platform::ui::PointerEvents& m_events;
    platform::Scheduler& m_scheduler;
    std::function<platform::Point()> m_where;
    Moved m_onMoved;
    std::function<void()> m_onButtonPressed;
    bool m_running = false;
    bool m_watchesPresses = false;
    bool m_ignoresMotion = false;
    std::chrono::milliseconds m_pause{0};
    std::optional<platform::Subscription> m_pauseTimer;
    platform::SystemTime m_pauseStart;
    platform::SystemTime m_pauseEnd;
    // The last answer of location(), so a pause needs no look of its own to begin.
    mutable std::optional<platform::Point> m_lastLocation;
    // While set, location() answers it without asking.
    std::optional<platform::Point> m_heldLocation;
    platform::Point m_locationBeforePause;
};

} // namespace notch
