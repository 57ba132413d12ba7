#include "ViruVor/System/DovuFocusLiveStatus.hpp"

#include "ViruVor/System/DovuLiveRecordClamping.hpp"
#include "ViruVor/System/DovuLiveRecordCoding.hpp"

#include <algorithm>

namespace dovu {

DovuFocusLiveStatus::DovuFocusLiveStatus(DovuDate timestamp, std::int32_t senderPID, bool isRunning, bool isBreak,
                                         std::string sessionModeRaw, std::int64_t remainingSeconds,
                                         std::int64_t totalSeconds, std::string currentIntention,
                                         std::optional<std::string> activeTaskID,
                                         std::optional<std::string> activeTaskTitle,
                                         std::optional<std::string> activeProjectName, bool isShieldActive,
                                         std::int64_t lockedAppsCount, std::int64_t blockedDomainsCount,
                                         bool isStrictMode, bool isAmbientPlaying, std::int64_t focusScorePercent,
                                         std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
                                         double todayProductiveSeconds, bool isDockedInsideDovuTask)
    : timestamp(timestamp), senderPID(senderPID), isRunning(isRunning), isBreak(isBreak),
      sessionModeRaw(std::move(sessionModeRaw)), remainingSeconds(std::max<std::int64_t>(remainingSeconds, 0)),
      totalSeconds(std::max<std::int64_t>(totalSeconds, 1)), currentIntention(std::move(currentIntention)),
      activeTaskID(std::move(activeTaskID)), activeTaskTitle(std::move(activeTaskTitle)),
      activeProjectName(std::move(activeProjectName)), isShieldActive(isShieldActive),
      lockedAppsCount(std::max<std::int64_t>(lockedAppsCount, 0)),
      blockedDomainsCount(std::max<std::int64_t>(blockedDomainsCount, 0)), isStrictMode(isStrictMode),
      isAmbientPlaying(isAmbientPlaying), focusScorePercent(std::clamp<std::int64_t>(focusScorePercent, 0, 100)),
      completedSessionsToday(std::max<std::int64_t>(completedSessionsToday, 0)),
      currentStreakDays(std::max<std::int64_t>(currentStreakDays, 0)),
      todayProductiveSeconds(atLeastZero(todayProductiveSeconds)), isDockedInsideDovuTask(isDockedInsideDovuTask) {}

double DovuFocusLiveStatus::progress() const {
    const double total = static_cast<double>(std::max<std::int64_t>(totalSeconds, 1));
    return clampedNumber(1 - static_cast<double>(remainingSeconds) / total, 0, 1, 0);
}

bool DovuFocusLiveStatus::isFresh(DovuDate now, double maxAgeSeconds, const platform::ProcessLiveness& liveness) const {
    return DovuLiveRecordFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds, liveness);
}

nlohmann::json DovuFocusLiveStatus::toJson() const {
    nlohmann::json json = {{"timestamp", DovuLiveRecordCoding::date(timestamp)},
                           {"senderPID", senderPID},
                           {"isRunning", isRunning},
                           {"isBreak", isBreak},
                           {"sessionModeRaw", sessionModeRaw},
                           {"remainingSeconds", remainingSeconds},
                           {"totalSeconds", totalSeconds},
                           {"currentIntention", currentIntention},
                           {"isShieldActive", isShieldActive},
                           {"lockedAppsCount", lockedAppsCount},
                           {"blockedDomainsCount", blockedDomainsCount},
                           {"isStrictMode", isStrictMode},
                           {"isAmbientPlaying", isAmbientPlaying},
                           {"focusScorePercent", focusScorePercent},
                           {"completedSessionsToday", completedSessionsToday},
                           {"currentStreakDays", currentStreakDays},
                           {"todayProductiveSeconds", todayProductiveSeconds},
                           {"isDockedInsideDovuTask", isDockedInsideDovuTask}};
    if (activeTaskID) {
        json["activeTaskID"] = *activeTaskID;
    }
    if (activeTaskTitle) {
        json["activeTaskTitle"] = *activeTaskTitle;
    }
    if (activeProjectName) {
        json["activeProjectName"] = *activeProjectName;
    }
    return json;
}

platform::Result<DovuFocusLiveStatus> DovuFocusLiveStatus::fromJson(const nlohmann::json& json) {
    DovuRecordReader reader(json, "DovuFocusLiveStatus");
    const DovuFocusLiveStatus defaults;
    DovuFocusLiveStatus status(
        reader.required<DovuDate>("timestamp"), reader.required<std::int32_t>("senderPID"),
        reader.optional<bool>("isRunning").value_or(defaults.isRunning),
        reader.optional<bool>("isBreak").value_or(defaults.isBreak),
        reader.optional<std::string>("sessionModeRaw").value_or(defaults.sessionModeRaw),
        reader.optional<std::int64_t>("remainingSeconds").value_or(defaults.remainingSeconds),
        reader.optional<std::int64_t>("totalSeconds").value_or(defaults.totalSeconds),
        reader.optional<std::string>("currentIntention").value_or(defaults.currentIntention),
        reader.optional<std::string>("activeTaskID"), reader.optional<std::string>("activeTaskTitle"),
        reader.optional<std::string>("activeProjectName"),
        reader.optional<bool>("isShieldActive").value_or(defaults.isShieldActive),
        reader.optional<std::int64_t>("lockedAppsCount").value_or(defaults.lockedAppsCount),
        reader.optional<std::int64_t>("blockedDomainsCount").value_or(defaults.blockedDomainsCount),
        reader.optional<bool>("isStrictMode").value_or(defaults.isStrictMode),
        reader.optional<bool>("isAmbientPlaying").value_or(defaults.isAmbientPlaying),
        reader.optional<std::int64_t>("focusScorePercent").value_or(defaults.focusScorePercent),
        reader.optional<std::int64_t>("completedSessionsToday").value_or(defaults.completedSessionsToday),
        reader.optional<std::int64_t>("currentStreakDays").value_or(defaults.currentStreakDays),
        reader.optional<double>("todayProductiveSeconds").value_or(defaults.todayProductiveSeconds),
        reader.optional<bool>("isDockedInsideDovuTask").value_or(defaults.isDockedInsideDovuTask));
    return reader.finish(std::move(status));
}

} // namespace dovu
