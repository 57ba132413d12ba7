#pragma once

#include "DovuNotchCore/Models/NotchVisualState.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Time/Scheduler.hpp"

#include <chrono>
#include <functional>

namespace notch {

// Gives back what the start or an opened island left resident once the island has rested a
// while: `release` runs once per rest, `settle` after the island came to rest, and not at all
// when it opens again before.
class NotchRestingMemory {
public:
    static constexpr std::chrono::milliseconds defaultSettle = std::chrono::seconds(5);

    NotchRestingMemory(platform::Scheduler& scheduler, std::function<void()> release,
                       std::chrono::milliseconds settle = defaultSettle);

    // Told of the island's state whenever it may have changed, the same state again included.
    void islandStateChanged(NotchVisualState state);

private:
    platform::Scheduler& m_scheduler;
    std::function<void()> m_release;
    std::chrono::milliseconds m_settle;
    bool m_resting = false;
    platform::Subscription m_pending;
};

} // namespace notch
