#include "DovuNotchApp/Controllers/NotchRestingMemory.hpp"

namespace notch {

NotchRestingMemory::NotchRestingMemory(platform::Scheduler& scheduler, std::function<void()> release,
                                       std::chrono::milliseconds settle)
    : m_scheduler(scheduler), m_release(std::move(release)), m_settle(settle) {}

void NotchRestingMemory::islandStateChanged(NotchVisualState state) {
    const bool resting = state == NotchVisualState::collapsed || state == NotchVisualState::peek;
    if (resting == m_resting) {
        return;
    }
    m_resting = resting;
    m_pending = resting ? m_scheduler.schedule(m_settle, [this] { m_release(); }) : platform::Subscription();
}

} // namespace notch
