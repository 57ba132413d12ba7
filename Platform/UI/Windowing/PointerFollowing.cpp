#include "Platform/UI/Windowing/PointerFollowing.hpp"

#include <utility>

namespace platform::ui {

Subscription PointerFollowing::start(std::function<void(bool over)> crossed, std::function<void()> stop) {
    end();
    m_current = std::make_shared<Follow>(Follow{std::move(crossed), std::move(stop)});
    // Only this object holds a following for long: one that still lives means this object does.
    return Subscription([this, weak = std::weak_ptr(m_current)] {
        if (const auto follow = weak.lock(); follow && follow == m_current) {
            end();
        }
    });
}

void PointerFollowing::tell(bool over) {
    // Held: the observer may end the following.
    if (const auto follow = m_current) {
        follow->crossed(over);
    }
}

void PointerFollowing::end() {
    if (const auto ended = std::exchange(m_current, nullptr)) {
        ended->stop();
    }
}

} // namespace platform::ui
