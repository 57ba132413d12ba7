#pragma once

#include "DovuNotchApp/Controllers/NotchPointerMonitor.hpp"
#include "Platform/UI/Qt/QtPointerMonitor.hpp"

namespace notch {

// Where the X server has no pointer events: the pointer polled on the Qt event loop every
// 32 ms (the overlay's evaluation interval) near the island, every 100 ms far from it. Moves
// over every program's windows and, under X11, button presses for the click-outside check.
class QtNotchPointerMonitor final : public NotchPointerMonitor {
public:
    static constexpr std::chrono::milliseconds pollingInterval{32};
    static constexpr std::chrono::milliseconds relaxedPollingInterval{100};

    QtNotchPointerMonitor();

    platform::Point location() const override;
    void start(Moved onMoved, std::function<void()> onButtonPressed) override;
    void stop() override;
    void setWatchesPresses(bool watches) override;
    void setMotionPause(std::chrono::milliseconds pause) override;
    void setIgnoresMotion(bool ignores) override;

private:
    platform::ui::QtPointerMonitor m_monitor;
    bool m_watchesPresses = false;
    bool m_ignoresMotion = false;
};

} // namespace notch
