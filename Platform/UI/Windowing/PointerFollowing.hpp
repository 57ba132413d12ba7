#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <functional>
#include <memory>

namespace platform::ui {

// The one following of the pointer a window list has asked its compositor for: what the
// compositor tells goes to the observer of the following under way, and ending it asks the
// compositor to stop.
class PointerFollowing {
public:
    PointerFollowing() = default;
    PointerFollowing(const PointerFollowing&) = delete;
    PointerFollowing& operator=(const PointerFollowing&) = delete;

    // Ends the following under way, then starts one: `crossed` hears tell(), `stop` runs when it
    // ends. The subscription ends it while it is the one under way; one that outlives this object
    // does nothing.
    [[nodiscard]] Subscription start(std::function<void(bool over)> crossed, std::function<void()> stop);
    bool isUnderWay() const { return m_current != nullptr; }
    // Stands for the following under way: an answer that comes after it ended, or after this
    // object went, finds it expired.
    std::weak_ptr<const void> current() const { return m_current; }
    void tell(bool over);
    void end();

private:
    struct Follow {
        std::function<void(bool)> crossed;
        std::function<void()> stop;
    };
    std::shared_ptr<Follow> m_current;
};

} // namespace platform::ui
