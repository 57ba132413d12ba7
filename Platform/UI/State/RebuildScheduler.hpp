#pragma once

#include "Platform/Core/Threading/MainQueue.hpp"

#include <atomic>
#include <functional>
#include <memory>

namespace platform::ui {

// Turns change notifications, from any thread, into one rebuild on the main thread per burst:
// however many changes arrive before the posted rebuild runs, it runs once. Make it with
// std::make_shared; a rebuild posted before the scheduler is destroyed does nothing.
class RebuildScheduler : public std::enable_shared_from_this<RebuildScheduler> {
public:
    RebuildScheduler(MainQueue& mainQueue, std::function<void()> rebuild)
        : m_mainQueue(mainQueue), m_rebuild(std::move(rebuild)) {}

    // Callable from any thread.
    void schedule();

private:
    MainQueue& m_mainQueue;
    std::function<void()> m_rebuild;
    std::atomic<bool> m_posted{false};
};

} // namespace platform::ui
