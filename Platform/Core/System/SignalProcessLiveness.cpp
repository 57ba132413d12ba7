#include "Platform/Core/System/SignalProcessLiveness.hpp"

#include <cerrno>
#include <csignal>

namespace platform {

bool SignalProcessLiveness::isAlive(std::int32_t pid) const {
    if (pid <= 0) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace platform
