#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <chrono>
#include <functional>

namespace notch {

// The pointer over the whole desktop, other programs' windows included.
class NotchPointerMonitor {
public:
    // Gets how long ago the pointer moved.
    using Moved = std::function<void(std::chrono::milliseconds)>;

    virtual ~NotchPointerMonitor() = default;

    virtual platform::Point location() const = 0;
    // Reports moves, and left or right button presses while they are watched, until stop().
    virtual void start(Moved onMoved, std::function<void()> onButtonPressed) = 0;
    virtual void stop() = 0;
    // Presses matter only while a click outside the island would close it.
    virtual void setWatchesPresses(bool watches) = 0;
    // After a move the monitor may stay deaf for up to `pause` (the pointer needs a while to
    // matter), then looks once where the pointer went. Zero: every move is told.
    virtual void setMotionPause(std::chrono::milliseconds pause) = 0;
    // While set, no move is watched or told (the pointer is over a window of the app that
    // hears its own crossings); the watch resumes when it is cleared.
    virtual void setIgnoresMotion(bool ignores) = 0;
};

} // namespace notch
