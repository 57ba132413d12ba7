#include "DovuNotchApp/Controllers/NotchEventPointerMonitor.hpp"

namespace notch {

NotchEventPointerMonitor::NotchEventPointerMonitor(platform::ui::PointerEvents& events, platform::Scheduler& scheduler,
                                                   std::function<platform::Point()> where)
    : m_events(events), m_scheduler(scheduler), m_where(std::move(where)) {}

NotchEventPointerMonitor::~NotchEventPointerMonitor() {
    stop();
}

platform::Point NotchEventPointerMonitor::location() const {
    if (m_heldLocation) {
        return *m_heldLocation;
    }
    m_lastLocation = m_where();
    return *m_lastLocation;
}

void NotchEventPointerMonitor::start(Moved onMoved, std::function<void()> onButtonPressed) {
    m_onMoved = std::move(onMoved);
    m_onButtonPressed = std::move(onButtonPressed);
    m_events.onMoved = [this](std::chrono::milliseconds age) { moved(age); };
    m_events.onButtonPressed = [this] {
        if (m_onButtonPressed) {
            m_onButtonPressed();
        }
    };
    m_running = true;
    m_events.setWatchesMotion(!m_ignoresMotion);
    m_events.setWatchesPresses(m_watchesPresses);
}

void NotchEventPointerMonitor::stop() {
    if (!m_running) {
        return;
    }
    m_running = false;
    m_pauseTimer.reset();
    m_events.setWatchesMotion(false);
    m_events.setWatchesPresses(false);
    m_events.onMoved = nullptr;
    m_events.onButtonPressed = nullptr;
    m_onMoved = nullptr;
    m_onButtonPressed = nullptr;
}

void NotchEventPointerMonitor::setWatchesPresses(bool watches) {
    m_watchesPresses = watches;
    if (m_running) {
        m_events.setWatchesPresses(watches);
    }
}

void NotchEventPointerMonitor::setIgnoresMotion(bool ignores) {
    if (ignores == m_ignoresMotion) {
        return;
    }
    m_ignoresMotion = ignores;
    if (m_running) {
        // A pause under way would look once more and watch again.
        m_pauseTimer.reset();
        m_events.setWatchesMotion(!ignores);
    }
}

void NotchEventPointerMonitor::setMotionPause(std::chrono::milliseconds pause) {
    m_pause = pause;
    if (!m_pauseTimer) {
        return;
    }
    // A shorter pause ends the running one as early as it would have ended.
    const auto left = m_pauseStart + pause - m_scheduler.now();
    if (left <= std::chrono::milliseconds(0)) {
        endPause();
    } else if (left < m_pauseEnd - m_scheduler.now()) {
        m_pauseEnd = m_pauseStart + pause;
        m_pauseTimer = m_scheduler.schedule(std::chrono::ceil<std::chrono::milliseconds>(left), [this] { endPause(); });
    }
}

void NotchEventPointerMonitor::moved(std::chrono::milliseconds age) {
    // Still on its way from before the watch ended.
    if (m_ignoresMotion) {
        return;
    }
    m_lastLocation.reset();
    if (m_onMoved) {
        m_onMoved(age);
    }
    // The report may have changed the pause, or stopped the monitor.
    if (m_running && m_pause > std::chrono::milliseconds(0) && !m_pauseTimer) {
        beginPause(m_lastLocation ? *m_lastLocation : m_where());
    }
}

void NotchEventPointerMonitor::beginPause(platform::Point from) {
    m_locationBeforePause = from;
    m_events.setWatchesMotion(false);
    m_pauseStart = m_scheduler.now();
    m_pauseEnd = m_pauseStart + m_pause;
    m_pauseTimer = m_scheduler.schedule(m_pause, [this] { endPause(); });
}

void NotchEventPointerMonitor::endPause() {
    m_pauseTimer.reset();
    const platform::Point now = m_where();
    const bool movedMeanwhile = now != m_locationBeforePause;
    if (movedMeanwhile && m_onMoved) {
        // Asked just now: the report's own questions need no second look.
        m_heldLocation = now;
        m_onMoved(std::chrono::milliseconds(0));
        m_heldLocation.reset();
    }
    // Still on the move: straight into the next pause, unwatched. Else the next move wakes the
    // monitor, whenever it comes.
    if (movedMeanwhile && m_running && m_pause > std::chrono::milliseconds(0) && !m_pauseTimer) {
        beginPause(now);
    } else if (m_running) {
        m_events.setWatchesMotion(true);
    }
}

} // namespace notch
