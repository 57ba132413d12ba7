#pragma once

#include "Platform/Core/Threading/BackgroundExecutor.hpp"

#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <thread>

namespace platform {

// One thread per task, so a task that blocks for minutes (a sign-in wait, a slow tool) never
// holds up another. Destruction waits for the running tasks: owners cancel them first.
class ThreadExecutor final : public BackgroundExecutor {
public:
    ThreadExecutor() = default;
    ThreadExecutor(const ThreadExecutor&) = delete;
    ThreadExecutor& operator=(const ThreadExecutor&) = delete;
    ~ThreadExecutor() override;

    void post(Task task) override;
    // Blocks until every task posted so far has finished.
    void waitUntilIdle();
    std::size_t runningCount() const;

private:
    void reapFinished(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<std::thread> m_running;         // Guarded by m_mutex.
    std::list<std::thread::id> m_finishedIds; // Guarded by m_mutex.
    std::size_t m_active = 0;                 // Guarded by m_mutex.
};

} // namespace platform
