#pragma once

#include <cstdint>

namespace platform {

// Whether a process still exists, for judging whether the publisher of a shared record is
// still around.
class ProcessLiveness {
public:
    virtual ~ProcessLiveness() = default;
    // Identifiers of 0 or less are never alive. Callable from any thread.
    virtual bool isAlive(std::int32_t pid) const = 0;
};

} // namespace platform
