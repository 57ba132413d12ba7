#include "ViruVor/System/DovuKillLiveStatus.hpp"

#include "ViruVor/System/DovuLiveRecordCoding.hpp"

namespace dovu {

bool DovuKillLiveStatus::isFresh(DovuDate now, double maxAgeSeconds, const platform::ProcessLiveness& liveness) const {
    return DovuLiveRecordFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds, liveness);
}

nlohmann::json DovuKillLiveStatus::toJson() const {
    nlohmann::json json = {{"timestamp", DovuLiveRecordCoding::date(timestamp)},
                           {"senderPID", senderPID},
                           {"totalProcessCount", totalProcessCount},
                           {"unresponsiveCount", unresponsiveCount},
                           {"problematicCount", problematicCount},
                           {"unresponsiveAppNames", unresponsiveAppNames},
                           {"memoryLeakCount", memoryLeakCount},
                           {"autoFrozenPIDs", autoFrozenPIDs},
                           {"reclaimedFocusBytes", reclaimedFocusBytes},
                           {"listeningPortCount", listeningPortCount}};
    if (activeFocusProfileName) {
        json["activeFocusProfileName"] = *activeFocusProfileName;
    }
    return json;
}

platform::Result<DovuKillLiveStatus> DovuKillLiveStatus::fromJson(const nlohmann::json& json) {
    DovuRecordReader reader(json, "DovuKillLiveStatus");
    DovuKillLiveStatus status;
    status.timestamp = reader.required<DovuDate>("timestamp");
    status.senderPID = reader.required<std::int32_t>("senderPID");
    status.totalProcessCount = reader.required<std::int64_t>("totalProcessCount");
    status.unresponsiveCount = reader.required<std::int64_t>("unresponsiveCount");
    status.problematicCount = reader.required<std::int64_t>("problematicCount");
    status.unresponsiveAppNames = reader.required<std::vector<std::string>>("unresponsiveAppNames");
    status.memoryLeakCount = reader.required<std::int64_t>("memoryLeakCount");
    status.autoFrozenPIDs = reader.required<std::vector<std::int32_t>>("autoFrozenPIDs");
    status.activeFocusProfileName = reader.optional<std::string>("activeFocusProfileName");
    status.reclaimedFocusBytes = reader.required<std::int64_t>("reclaimedFocusBytes");
    status.listeningPortCount = reader.required<std::int64_t>("listeningPortCount");
    return reader.finish(std::move(status));
}

} // namespace dovu
