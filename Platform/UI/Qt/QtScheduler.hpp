#pragma once

#include "Platform/Core/Time/Scheduler.hpp"

class QObject;

namespace platform {

// Timers on the Qt event loop of the thread that owns `context` (the app's main thread); the
// wall clock is the system clock. Timers die with the context.
class QtScheduler final : public Scheduler {
public:
    explicit QtScheduler(QObject* context);

    SystemTime now() const override;
    Subscription schedule(std::chrono::milliseconds delay, Task task) override;

private:
    QObject* m_context;
};

} // namespace platform
