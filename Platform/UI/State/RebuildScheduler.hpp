#pragma once

#include "Platform/Core/Threading/MainQueue.hpp"
#include "Platform/UI/Animation/Animation.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::ui {

// Turns change notifications, from any thread, into one rebuild on the main thread per burst:
// however many changes arrive before the posted rebuild runs, it runs once, carrying the
// animation of the latest change made inside withAnimation. Make it with std::make_shared; a
// rebuild posted before the scheduler is destroyed does nothing.
class RebuildScheduler : public std::enable_shared_from_this<RebuildScheduler> {
public:
    using Rebuild = std::function<void(std::optional<Animation> animation)>;

    RebuildScheduler(MainQueue& mainQueue, Rebuild rebuild) : m_mainQueue(mainQueue), m_rebuild(std::move(rebuild)) {}

    // Callable from any thread.
    void schedule();

private:
    MainQueue& m_mainQueue;
    Rebuild m_rebuild;
    std::mutex m_mutex;
    bool m_posted = false;                // Guarded by m_mutex.
    std::optional<Animation> m_animation; // Guarded by m_mutex.
};

} // namespace platform::ui
