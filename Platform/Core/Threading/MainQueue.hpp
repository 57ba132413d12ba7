#pragma once

#include <functional>

namespace platform {

// Hands work to the thread that owns the UI state. Core services post their results here;
// the app backs it with the Qt event loop, tests and the command-line tool with a manual queue.
class MainQueue {
public:
    using Task = std::function<void()>;

    virtual ~MainQueue() = default;
    // Callable from any thread; tasks run in the order they were posted.
    virtual void post(Task task) = 0;
};

} // namespace platform
