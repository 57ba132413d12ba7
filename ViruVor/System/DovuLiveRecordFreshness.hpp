#pragma once

#include "Platform/Core/System/ProcessLiveness.hpp"
#include "ViruVor/System/DovuInternetDate.hpp"

#include <cstdint>

namespace dovu {

// When a live record of a sibling app still counts: it was made no more than maxAgeSeconds
// before or after `now`, and its sender is still running. A reused process identifier passes.
struct DovuLiveRecordFreshness {
    static bool isFresh(DovuDate timestamp, std::int32_t senderPID, DovuDate now, double maxAgeSeconds,
                        const platform::ProcessLiveness& liveness);

    // The signal-0 test of the running system.
    static const platform::ProcessLiveness& systemLiveness();
};

} // namespace dovu
