#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <functional>

namespace notch {

// The pointer over the whole desktop, other programs' windows included.
class NotchPointerMonitor {
public:
    virtual ~NotchPointerMonitor() = default;

    virtual platform::Point location() const = 0;
    // Reports moves and left or right button presses until stop().
    virtual void start(std::function<void()> onMoved, std::function<void()> onButtonPressed) = 0;
    virtual void stop() = 0;
    // While the pointer is far from the island nothing needs it at once: an inattentive monitor
    // may look less often.
    virtual void setAttentive(bool attentive) = 0;
};

} // namespace notch
