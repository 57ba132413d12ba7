#include "Platform/UI/State/RebuildScheduler.hpp"

namespace platform::ui {

void RebuildScheduler::schedule() {
    if (m_posted.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    m_mainQueue.post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // Cleared first, so a change made by the rebuild itself schedules the next one.
        self->m_posted.store(false, std::memory_order_release);
        self->m_rebuild();
    });
}

} // namespace platform::ui
