#pragma once

#include "Platform/Core/Result.hpp"
#include "Platform/Core/System/ProcessLiveness.hpp"
#include "ViruVor/System/DovuInternetDate.hpp"
#include "ViruVor/System/DovuLiveRecordFreshness.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace dovu {

// The focus timer's live record ("orvofocus-live.json"). Only timestamp and senderPID are
// required when decoding; a missing key takes its default, and every value passes through the
// same clamps as the initialiser.
struct DovuFocusLiveStatus {
    DovuDate timestamp;
    std::int32_t senderPID = 0;
    bool isRunning = false;
    bool isBreak = false;
    std::string sessionModeRaw = "pomodoro25";
    std::int64_t remainingSeconds = 1500;
    std::int64_t totalSeconds = 1500;
    std::string currentIntention;
    std::optional<std::string> activeTaskID;
    std::optional<std::string> activeTaskTitle;
    std::optional<std::string> activeProjectName;
    bool isShieldActive = false;
    std::int64_t lockedAppsCount = 0;
    std::int64_t blockedDomainsCount = 0;
    bool isStrictMode = false;
    bool isAmbientPlaying = false;
    std::int64_t focusScorePercent = 0;
    std::int64_t completedSessionsToday = 0;
    std::int64_t currentStreakDays = 0;
    double todayProductiveSeconds = 0;
    bool isDockedInsideDovuTask = false;

    DovuFocusLiveStatus() = default;
    DovuFocusLiveStatus(DovuDate timestamp, std::int32_t senderPID, bool isRunning, bool isBreak,
                        std::string sessionModeRaw, std::int64_t remainingSeconds, std::int64_t totalSeconds,
                        std::string currentIntention, std::optional<std::string> activeTaskID,
                        std::optional<std::string> activeTaskTitle, std::optional<std::string> activeProjectName,
                        bool isShieldActive, std::int64_t lockedAppsCount, std::int64_t blockedDomainsCount,
                        bool isStrictMode, bool isAmbientPlaying, std::int64_t focusScorePercent,
                        std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
                        double todayProductiveSeconds, bool isDockedInsideDovuTask);

    // How much of the current interval has passed, 0...1.
    double progress() const;

    bool isFresh(DovuDate now, double maxAgeSeconds,
                 const platform::ProcessLiveness& liveness = DovuLiveRecordFreshness::systemLiveness()) const;

    nlohmann::json toJson() const;
    static platform::Result<DovuFocusLiveStatus> fromJson(const nlohmann::json& json);

    bool operator==(const DovuFocusLiveStatus&) const = default;
};

} // namespace dovu
