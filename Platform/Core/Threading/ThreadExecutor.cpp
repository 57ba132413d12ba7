#include "Platform/Core/Threading/ThreadExecutor.hpp"

#include <algorithm>
#include <utility>

namespace platform {

ThreadExecutor::~ThreadExecutor() {
    waitUntilIdle();
    std::list<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        threads = std::move(m_threads);
    }
    m_taskWaiting.notify_all();
    for (auto& thread : threads) {
        thread.join();
    }
}

void ThreadExecutor::post(Task task) {
    std::unique_lock lock(m_mutex);
    reapEnded(lock);
    ++m_active;
    if (m_held) {
        m_heldTasks.push_back(std::move(task));
        return;
    }
    const bool wakesOne = enqueue(std::move(task));
    // Woken after the lock is let go, so the thread does not wake only to wait for it.
    lock.unlock();
    if (wakesOne) {
        m_taskWaiting.notify_one();
    }
}

void ThreadExecutor::startRunning() {
    std::unique_lock lock(m_mutex);
    m_held = false;
    std::size_t wakes = 0;
    for (auto& task : std::exchange(m_heldTasks, {})) {
        wakes += enqueue(std::move(task)) ? 1 : 0;
    }
    lock.unlock();
    for (; wakes > 0; --wakes) {
        m_taskWaiting.notify_one();
    }
}

void ThreadExecutor::waitUntilIdle() {
    startRunning();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_active == 0; });
}

// With m_mutex held; true when a waiting thread is to be woken for the task.
bool ThreadExecutor::enqueue(Task task) {
    m_queue.push_back(std::move(task));
    // Every queued task needs a waiting thread of its own, or it would wait for a running one.
    if (m_queue.size() > m_idle) {
        m_threads.emplace_back([this] { work(); });
        return false;
    }
    return true;
}

std::size_t ThreadExecutor::runningCount() const {
    std::lock_guard lock(m_mutex);
    return m_active;
}

std::size_t ThreadExecutor::threadCount() const {
    std::lock_guard lock(m_mutex);
    return m_threads.size() - m_endedIds.size();
}

void ThreadExecutor::work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        if (m_queue.empty()) {
            if (m_stopping || m_idle >= keptIdleThreads) {
                m_endedIds.push_back(std::this_thread::get_id());
                return;
            }
            ++m_idle;
            m_taskWaiting.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            --m_idle;
            continue;
        }
        auto task = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        task();
        // What the task holds goes before it counts as finished, and outside the lock.
        task = nullptr;
        lock.lock();
        --m_active;
        m_changed.notify_all();
    }
}

// Joins threads that ended for lack of work; they are at most a few instructions from exiting.
void ThreadExecutor::reapEnded(std::unique_lock<std::mutex>& lock) {
    if (m_endedIds.empty()) {
        return;
    }
    std::list<std::thread> ended;
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        const auto id = it->get_id();
        if (std::ranges::find(m_endedIds, id) != m_endedIds.end()) {
            m_endedIds.remove(id);
            ended.splice(ended.end(), m_threads, it++);
        } else {
            ++it;
        }
    }
    lock.unlock();
    for (auto& thread : ended) {
        thread.join();
    }
    lock.lock();
}

} // namespace platform
