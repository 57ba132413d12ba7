#include "DovuNotchApp/Views/Studio/NotchSettingsDragCoalescer.hpp"

namespace notch {

NotchSettingsDragCoalescer::NotchSettingsDragCoalescer(platform::Scheduler& scheduler, Apply apply,
                                                       std::chrono::milliseconds interval)
    : m_scheduler(scheduler), m_apply(std::move(apply)), m_interval(interval) {}

void NotchSettingsDragCoalescer::submit(const std::string& field, Mutation mutation) {
    if (!m_intervalRunning) {
        m_apply(mutation);
        startInterval();
        return;
    }
    m_pending[field] = std::move(mutation);
    m_changed.notify();
}

void NotchSettingsDragCoalescer::flush() {
    auto pending = std::move(m_pending);
    m_pending.clear();
    if (pending.empty()) {
        return;
    }
    m_apply([pending = std::move(pending)](NotchSettings& settings) {
        for (const auto& [field, mutation] : pending) {
            mutation(settings);
        }
    });
}

NotchSettings NotchSettingsDragCoalescer::preview(NotchSettings settings) const {
    for (const auto& [field, mutation] : m_pending) {
        mutation(settings);
    }
    return settings;
}

void NotchSettingsDragCoalescer::startInterval() {
    m_intervalRunning = true;
    m_timer = m_scheduler.schedule(m_interval, [this] { intervalEnded(); });
}

void NotchSettingsDragCoalescer::intervalEnded() {
    m_intervalRunning = false;
    if (m_pending.empty()) {
        return;
    }
    flush();
    // Keep the pace while the drag goes on.
    startInterval();
}

} // namespace notch
