#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

namespace platform {

// Whether the desktop asks applications for less motion (its animations are switched off),
// followed as the user changes it. Stands in for the platform's accessibility setting that
// asks for reduced motion.
class MotionPreference {
public:
    virtual ~MotionPreference() = default;
    // Main thread. False (animate) until the desktop has answered, and where it says nothing.
    virtual bool reducesMotion() const = 0;
    // Notified on the main thread after every change of reducesMotion().
    virtual ChangeSignal& changed() = 0;
};

} // namespace platform
