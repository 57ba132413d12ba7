#pragma once

#include "DovuNotchApp/Controllers/NotchPointerMonitor.hpp"
#include "Platform/UI/Qt/QtPointerMonitor.hpp"

namespace notch {

// The pointer polled on the Qt event loop every 32 ms (the overlay's evaluation interval) while
// attentive, every 100 ms otherwise: moves over every program's windows and, under X11, button
// presses for the click-outside check.
class QtNotchPointerMonitor final : public NotchPointerMonitor {
public:
    static constexpr int pollingIntervalMilliseconds = 32;
    static constexpr int relaxedPollingIntervalMilliseconds = 100;

    QtNotchPointerMonitor();

    platform::Point location() const override;
    void start(std::function<void()> onMoved, std::function<void()> onButtonPressed) override;
    void stop() override;
    void setAttentive(bool attentive) override;

private:
    platform::ui::QtPointerMonitor m_monitor;
};

} // namespace notch
