#include "Platform/Core/Threading/ManualMainQueue.hpp"

namespace platform {

void ManualMainQueue::post(Task task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_posted.notify_all();
}

size_t ManualMainQueue::drain() {
    size_t count = 0;
    while (true) {
        Task task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty()) {
                return count;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
        ++count;
    }
}

size_t ManualMainQueue::drainWaiting(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(m_mutex);
        m_posted.wait_for(lock, timeout, [this] { return !m_tasks.empty(); });
    }
    return drain();
}

size_t ManualMainQueue::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

} // namespace platform
