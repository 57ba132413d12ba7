#include "Platform/UI/State/RebuildScheduler.hpp"

#include <utility>

namespace platform::ui {

void RebuildScheduler::schedule() {
    const std::optional<Animation> animation = currentTransactionAnimation();
    {
        std::lock_guard lock(m_mutex);
        if (animation) {
            m_animation = animation;
        }
        if (m_posted) {
            return;
        }
        m_posted = true;
    }
    m_mainQueue.post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        std::optional<Animation> carried;
        {
            // Cleared first, so a change made by the rebuild itself schedules the next one.
            std::lock_guard lock(self->m_mutex);
            self->m_posted = false;
            carried = std::exchange(self->m_animation, std::nullopt);
        }
        self->m_rebuild(carried);
    });
}

} // namespace platform::ui
