#include "DovuNotchApp/Controllers/QtNotchPointerMonitor.hpp"

#include <algorithm>

namespace notch {

QtNotchPointerMonitor::QtNotchPointerMonitor() : m_monitor(int(pollingInterval.count())) {}

platform::Point QtNotchPointerMonitor::location() const {
    return platform::ui::QtPointerMonitor::sampleNow().location;
}

void QtNotchPointerMonitor::start(Moved onMoved, std::function<void()> onButtonPressed) {
    auto& tracker = m_monitor.tracker();
    // A sample says where the pointer is, not when it got there.
    tracker.onMoved = [this, onMoved = std::move(onMoved)](platform::Point) {
        if (!m_ignoresMotion) {
            onMoved(std::chrono::milliseconds(0));
        }
    };
    tracker.onButtonPressed = [this, onButtonPressed = std::move(onButtonPressed)](platform::Point) {
        if (m_watchesPresses) {
            onButtonPressed();
        }
    };
    m_monitor.start();
}

void QtNotchPointerMonitor::stop() {
    m_monitor.stop();
    m_monitor.tracker().onMoved = nullptr;
    m_monitor.tracker().onButtonPressed = nullptr;
}

void QtNotchPointerMonitor::setWatchesPresses(bool watches) {
    m_watchesPresses = watches;
}

// The polling goes on: it finds the presses too.
void QtNotchPointerMonitor::setIgnoresMotion(bool ignores) {
    m_ignoresMotion = ignores;
}

void QtNotchPointerMonitor::setMotionPause(std::chrono::milliseconds pause) {
    m_monitor.setInterval(int(std::clamp(pause, pollingInterval, relaxedPollingInterval).count()));
}

} // namespace notch
