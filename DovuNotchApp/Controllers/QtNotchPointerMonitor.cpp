#include "DovuNotchApp/Controllers/QtNotchPointerMonitor.hpp"

namespace notch {

QtNotchPointerMonitor::QtNotchPointerMonitor() : m_monitor(pollingIntervalMilliseconds) {}

platform::Point QtNotchPointerMonitor::location() const {
    return platform::ui::QtPointerMonitor::sampleNow().location;
}

void QtNotchPointerMonitor::start(std::function<void()> onMoved, std::function<void()> onButtonPressed) {
    auto& tracker = m_monitor.tracker();
    tracker.onMoved = [onMoved = std::move(onMoved)](platform::Point) { onMoved(); };
    tracker.onButtonPressed = [onButtonPressed = std::move(onButtonPressed)](platform::Point) { onButtonPressed(); };
    m_monitor.start();
}

void QtNotchPointerMonitor::stop() {
    m_monitor.stop();
    m_monitor.tracker().onMoved = nullptr;
    m_monitor.tracker().onButtonPressed = nullptr;
}

void QtNotchPointerMonitor::setAttentive(bool attentive) {
    m_monitor.setInterval(attentive ? pollingIntervalMilliseconds : relaxedPollingIntervalMilliseconds);
}

} // namespace notch
