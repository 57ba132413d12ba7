#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/Core/Result.hpp"
#include "Platform/Core/System/ProcessLiveness.hpp"
#include "ViruVor/System/DovuInternetDate.hpp"
#include "ViruVor/System/DovuLiveRecordFreshness.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace dovu {

// A window frame in screen points. The initialiser keeps width and height at 0 or more;
// decoding keeps what the file says and needs all four keys.
struct DovuScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    DovuScreenRect() = default;
    DovuScreenRect(double x, double y, double width, double height);

    platform::Rect rect() const;

    nlohmann::json toJson() const;
    static platform::Result<DovuScreenRect> fromJson(const nlohmann::json& json);

    bool operator==(const DovuScreenRect&) const = default;
};

// The task planner's live record ("orvotask-live.json"). Only timestamp and senderPID are
// required when decoding; a missing key takes its default, and the counts pass through the
// same clamps as the initialiser.
struct DovuTaskLiveStatus {
    DovuDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t openTodayCount = 0;
    std::int64_t completedTodayCount = 0;
    std::int64_t overdueCount = 0;
    std::int64_t inProgressCount = 0;
    std::int64_t plannedMinutesToday = 0;
    std::int64_t dailyCapacityMinutes = 360;
    std::optional<std::string> nextBestTaskID;
    std::optional<std::string> nextBestTaskTitle;
    std::int64_t nextBestTaskMinutes = 25;
    std::optional<DovuScreenRect> miniPanelFrame;
    std::optional<DovuScreenRect> studioWindowFrame;
    bool isFocusDockedInside = false;

    DovuTaskLiveStatus() = default;
    DovuTaskLiveStatus(DovuDate timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
                       std::int64_t completedTodayCount, std::int64_t overdueCount, std::int64_t inProgressCount,
                       std::int64_t plannedMinutesToday, std::int64_t dailyCapacityMinutes,
                       std::optional<std::string> nextBestTaskID, std::optional<std::string> nextBestTaskTitle,
                       std::int64_t nextBestTaskMinutes, std::optional<DovuScreenRect> miniPanelFrame,
                       std::optional<DovuScreenRect> studioWindowFrame, bool isFocusDockedInside);

    bool isFresh(DovuDate now, double maxAgeSeconds,
                 const platform::ProcessLiveness& liveness = DovuLiveRecordFreshness::systemLiveness()) const;

    nlohmann::json toJson() const;
    static platform::Result<DovuTaskLiveStatus> fromJson(const nlohmann::json& json);

    bool operator==(const DovuTaskLiveStatus&) const = default;
};

} // namespace dovu
