#pragma once

#include "Platform/Core/Threading/BackgroundExecutor.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace platform {

// A thread for every task that runs at once, so a task that blocks for minutes (a sign-in
// wait, a slow tool) never holds up another. A thread whose task is done waits for the next
// one, and a few such threads stay, so the periodic reads of a program at rest start no new
// threads. Destruction waits for the running tasks (owners cancel them first), then ends the
// threads.
class ThreadExecutor final : public BackgroundExecutor {
public:
    // Threads beyond this many that have nothing to do end.
    static constexpr std::size_t keptIdleThreads = 4;

    // Held: tasks posted wait until startRunning(), for a program whose start posts work that
    // can wait until what it shows first is on the screen.
    enum class Start { now, held };

    explicit ThreadExecutor(Start start = Start::now) : m_held(start == Start::held) {}
    ThreadExecutor(const ThreadExecutor&) = delete;
    ThreadExecutor& operator=(const ThreadExecutor&) = delete;
    ~ThreadExecutor() override;

    void post(Task task) override;
    // Runs the tasks held so far, and from now on each one at once.
    void startRunning();
    // Blocks until every task posted so far has finished; held ones start running first.
    void waitUntilIdle();
    std::size_t runningCount() const;
    // Threads alive, busy or waiting for a task.
    std::size_t threadCount() const;

private:
    bool enqueue(Task task);
    void work();
    void reapEnded(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::condition_variable m_taskWaiting;
    // All guarded by m_mutex.
    std::deque<Task> m_queue;
    std::deque<Task> m_heldTasks;
    bool m_held;
    std::list<std::thread> m_threads;
    std::list<std::thread::id> m_endedIds;
    std::size_t m_active = 0; // posted and not finished
    std::size_t m_idle = 0;   // threads waiting for a task
    bool m_stopping = false;
};

} // namespace platform
