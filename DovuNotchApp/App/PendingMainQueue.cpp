#include "DovuNotchApp/App/PendingMainQueue.hpp"

namespace notch {

void PendingMainQueue::post(Task task) {
    std::lock_guard lock(m_mutex);
    if (m_closed) {
        return;
    }
    if (m_target != nullptr) {
        m_target->post(std::move(task));
    } else {
        m_waiting.push_back(std::move(task));
    }
}

void PendingMainQueue::attach(platform::MainQueue& queue) {
    std::lock_guard lock(m_mutex);
    for (auto& task : m_waiting) {
        queue.post(std::move(task));
    }
    m_waiting.clear();
    m_target = &queue;
}

void PendingMainQueue::close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_target = nullptr;
    m_waiting.clear();
}

} // namespace notch
