#pragma once

#include <functional>

namespace platform {

// Runs blocking work (child processes, scans, network) off the UI thread. Results go back to
// the UI thread through a MainQueue.
class BackgroundExecutor {
public:
    using Task = std::function<void()>;

    virtual ~BackgroundExecutor() = default;
    // Callable from any thread; tasks may run at the same time as each other.
    virtual void post(Task task) = 0;
};

// Runs every task at once on the posting thread: for tests and for the command-line tool, which
// does one thing at a time.
class ImmediateExecutor final : public BackgroundExecutor {
public:
    void post(Task task) override { task(); }
};

} // namespace platform
