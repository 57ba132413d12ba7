#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <chrono>
#include <functional>

namespace platform {

using SystemTime = std::chrono::system_clock::time_point;

// The wall clock and one-shot timers of the UI thread. Models take it so that tests drive time
// by hand; the app backs it with the Qt event loop.
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    virtual SystemTime now() const = 0;
    // Runs `task` on the UI thread once `delay` has passed on a monotonic clock. Ending the
    // subscription first (or destroying it) cancels the task; ending it from inside the task
    // is allowed.
    [[nodiscard]] virtual Subscription schedule(std::chrono::milliseconds delay, Task task) = 0;
};

} // namespace platform
