#pragma once

#include "Platform/Core/Result.hpp"
#include "Platform/Core/System/ProcessLiveness.hpp"
#include "ViruVor/System/DovuInternetDate.hpp"
#include "ViruVor/System/DovuLiveRecordFreshness.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// The process manager's live record ("orvokill-live.json"); stored as given.
struct DovuKillLiveStatus {
    DovuDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t totalProcessCount = 0;
    std::int64_t unresponsiveCount = 0;
    std::int64_t problematicCount = 0;
    std::vector<std::string> unresponsiveAppNames;
    std::int64_t memoryLeakCount = 0;
    std::vector<std::int32_t> autoFrozenPIDs;
    // Absent when no focus profile is in force.
    std::optional<std::string> activeFocusProfileName;
    std::int64_t reclaimedFocusBytes = 0;
    std::int64_t listeningPortCount = 0;

    bool isFresh(DovuDate now, double maxAgeSeconds,
                 const platform::ProcessLiveness& liveness = DovuLiveRecordFreshness::systemLiveness()) const;

    nlohmann::json toJson() const;
    static platform::Result<DovuKillLiveStatus> fromJson(const nlohmann::json& json);

    bool operator==(const DovuKillLiveStatus&) const = default;
};

} // namespace dovu
