#pragma once

#include "Platform/Core/Threading/MainQueue.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {

// A main queue that runs its tasks only when its owner drains it: tests decide when "the main
// thread" runs, and the command-line tool drains it before exiting.
class ManualMainQueue final : public MainQueue {
public:
    void post(Task task) override;

    // Runs every task posted so far, and those they post, on the calling thread; returns how
    // many ran.
    size_t drain();
    // Waits until at least one task is queued or the timeout passes, then drains.
    size_t drainWaiting(std::chrono::milliseconds timeout);
    size_t pendingCount() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<Task> m_tasks; // Guarded by m_mutex.
};

} // namespace platform
