#pragma once

#include "Platform/Core/System/ProcessLiveness.hpp"

namespace platform {

// Signal 0 with kill(): the process exists when the call succeeds or is refused for lack of
// permission (it belongs to another user).
class SignalProcessLiveness final : public ProcessLiveness {
public:
    bool isAlive(std::int32_t pid) const override;
};

} // namespace platform
