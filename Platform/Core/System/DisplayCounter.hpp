#pragma once

namespace platform {

// Stands in for the platform's active-display list where only its length is needed.
class DisplayCounter {
public:
    virtual ~DisplayCounter() = default;
    // 0 when there is no graphical session to ask.
    virtual int activeDisplayCount() const = 0;
};

} // namespace platform
