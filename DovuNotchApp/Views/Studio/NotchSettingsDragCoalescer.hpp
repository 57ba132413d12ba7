#pragma once

#include "DovuNotchCore/Models/NotchSettings.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Time/Scheduler.hpp"

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace notch {

// Slider drags report every step; saving each one would rewrite the settings file dozens of
// times a second. The first change of a burst is applied at once, later ones wait until the
// interval has passed and only the newest change of each field is applied then, so the last
// value always lands. Main thread only.
class NotchSettingsDragCoalescer {
public:
    using Mutation = std::function<void(NotchSettings&)>;
    using Apply = std::function<void(const Mutation&)>;

    static constexpr std::chrono::milliseconds defaultInterval{150};

    NotchSettingsDragCoalescer(platform::Scheduler& scheduler, Apply apply,
                               std::chrono::milliseconds interval = defaultInterval);

    // `field` names what the change sets; a newer change of the same field replaces a waiting one.
    void submit(const std::string& field, Mutation mutation);
    // Applies what waits now (the window closing, a test).
    void flush();
    // `settings` with the waiting changes applied, for showing a slider where the pointer is.
    NotchSettings preview(NotchSettings settings) const;
    bool hasPending() const { return !m_pending.empty(); }

    // Notified when a change starts waiting, so the slider can follow the pointer.
    platform::ChangeSignal& changed() { return m_changed; }

private:
    void startInterval();
    void intervalEnded();

    platform::Scheduler& m_scheduler;
    Apply m_apply;
    std::chrono::milliseconds m_interval;
    std::map<std::string, Mutation> m_pending;
    platform::Subscription m_timer;
    bool m_intervalRunning = false;
    platform::ChangeSignal m_changed;
};

} // namespace notch
