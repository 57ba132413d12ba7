#include "Platform/Core/Threading/ThreadExecutor.hpp"

#include <algorithm>

namespace platform {

ThreadExecutor::~ThreadExecutor() {
    waitUntilIdle();
    std::unique_lock lock(m_mutex);
    reapFinished(lock);
}

void ThreadExecutor::post(Task task) {
    std::unique_lock lock(m_mutex);
    reapFinished(lock);
    ++m_active;
    m_running.emplace_back([this, task = std::move(task)] {
        task();
        std::lock_guard done(m_mutex);
        m_finishedIds.push_back(std::this_thread::get_id());
        --m_active;
        m_changed.notify_all();
    });
}

void ThreadExecutor::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_active == 0; });
}

std::size_t ThreadExecutor::runningCount() const {
    std::lock_guard lock(m_mutex);
    return m_active;
}

// Joins threads whose task has returned; they are at most a few instructions from exiting.
void ThreadExecutor::reapFinished(std::unique_lock<std::mutex>& lock) {
    std::list<std::thread> finished;
    for (auto it = m_running.begin(); it != m_running.end();) {
        const auto id = it->get_id();
        if (std::ranges::find(m_finishedIds, id) != m_finishedIds.end()) {
            m_finishedIds.remove(id);
            finished.splice(finished.end(), m_running, it++);
        } else {
            ++it;
        }
    }
    lock.unlock();
    for (auto& thread : finished) {
        thread.join();
    }
    lock.lock();
}

} // namespace platform
