#pragma once

#include "Platform/Core/Threading/MainQueue.hpp"

#include <mutex>
#include <vector>

namespace notch {

// Holds tasks posted before the event loop exists (a later start's URLs arriving while the
// app still starts up) and hands them, and every later one, to the real queue once attached.
class PendingMainQueue final : public platform::MainQueue {
public:
    void post(Task task) override;
    // Posts what waited, in order, then forwards. `queue` must outlive this object's use.
    void attach(platform::MainQueue& queue);
    // Drops every later task: the real queue is about to go.
    void close();

private:
    std::mutex m_mutex;
    bool m_closed = false;                   // Guarded by m_mutex.
    platform::MainQueue* m_target = nullptr; // Guarded by m_mutex.
    std::vector<Task> m_waiting;             // Guarded by m_mutex.
};

} // namespace notch
