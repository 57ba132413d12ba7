#include "ViruVor/System/DovuTaskLiveStatus.hpp"

#include "ViruVor/System/DovuLiveRecordClamping.hpp"
#include "ViruVor/System/DovuLiveRecordCoding.hpp"

#include <algorithm>

namespace dovu {

DovuScreenRect::DovuScreenRect(double x, double y, double width, double height)
    : x(x), y(y), width(atLeastZero(width)), height(atLeastZero(height)) {}

platform::Rect DovuScreenRect::rect() const {
    return {x, y, width, height};
}

nlohmann::json DovuScreenRect::toJson() const {
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

platform::Result<DovuScreenRect> DovuScreenRect::fromJson(const nlohmann::json& json) {
    DovuRecordReader reader(json, "DovuScreenRect");
    DovuScreenRect rect;
    rect.x = reader.required<double>("x");
    rect.y = reader.required<double>("y");
    rect.width = reader.required<double>("width");
    rect.height = reader.required<double>("height");
    return reader.finish(rect);
}

DovuTaskLiveStatus::DovuTaskLiveStatus(DovuDate timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
                                       std::int64_t completedTodayCount, std::int64_t overdueCount,
                                       std::int64_t inProgressCount, std::int64_t plannedMinutesToday,
                                       std::int64_t dailyCapacityMinutes, std::optional<std::string> nextBestTaskID,
                                       std::optional<std::string> nextBestTaskTitle, std::int64_t nextBestTaskMinutes,
                                       std::optional<DovuScreenRect> miniPanelFrame,
                                       std::optional<DovuScreenRect> studioWindowFrame, bool isFocusDockedInside)
    : timestamp(timestamp), senderPID(senderPID), openTodayCount(std::max<std::int64_t>(openTodayCount, 0)),
      completedTodayCount(std::max<std::int64_t>(completedTodayCount, 0)),
      overdueCount(std::max<std::int64_t>(overdueCount, 0)),
      inProgressCount(std::max<std::int64_t>(inProgressCount, 0)),
      plannedMinutesToday(std::max<std::int64_t>(plannedMinutesToday, 0)),
      dailyCapacityMinutes(std::max<std::int64_t>(dailyCapacityMinutes, 30)), nextBestTaskID(std::move(nextBestTaskID)),
      nextBestTaskTitle(std::move(nextBestTaskTitle)),
      nextBestTaskMinutes(std::max<std::int64_t>(nextBestTaskMinutes, 5)), miniPanelFrame(miniPanelFrame),
      studioWindowFrame(studioWindowFrame), isFocusDockedInside(isFocusDockedInside) {}

bool DovuTaskLiveStatus::isFresh(DovuDate now, double maxAgeSeconds, const platform::ProcessLiveness& liveness) const {
    return DovuLiveRecordFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds, liveness);
}

nlohmann::json DovuTaskLiveStatus::toJson() const {
    nlohmann::json json = {{"timestamp", DovuLiveRecordCoding::date(timestamp)},
                           {"senderPID", senderPID},
                           {"openTodayCount", openTodayCount},
                           {"completedTodayCount", completedTodayCount},
                           {"overdueCount", overdueCount},
                           {"inProgressCount", inProgressCount},
                           {"plannedMinutesToday", plannedMinutesToday},
                           {"dailyCapacityMinutes", dailyCapacityMinutes},
                           {"nextBestTaskMinutes", nextBestTaskMinutes},
                           {"isFocusDockedInside", isFocusDockedInside}};
    if (nextBestTaskID) {
        json["nextBestTaskID"] = *nextBestTaskID;
    }
    if (nextBestTaskTitle) {
        json["nextBestTaskTitle"] = *nextBestTaskTitle;
    }
    if (miniPanelFrame) {
        json["miniPanelFrame"] = miniPanelFrame->toJson();
    }
    if (studioWindowFrame) {
        json["studioWindowFrame"] = studioWindowFrame->toJson();
    }
    return json;
}

platform::Result<DovuTaskLiveStatus> DovuTaskLiveStatus::fromJson(const nlohmann::json& json) {
    DovuRecordReader reader(json, "DovuTaskLiveStatus");
    const DovuTaskLiveStatus defaults;
    DovuTaskLiveStatus status(
        reader.required<DovuDate>("timestamp"), reader.required<std::int32_t>("senderPID"),
        reader.optional<std::int64_t>("openTodayCount").value_or(defaults.openTodayCount),
        reader.optional<std::int64_t>("completedTodayCount").value_or(defaults.completedTodayCount),
        reader.optional<std::int64_t>("overdueCount").value_or(defaults.overdueCount),
        reader.optional<std::int64_t>("inProgressCount").value_or(defaults.inProgressCount),
        reader.optional<std::int64_t>("plannedMinutesToday").value_or(defaults.plannedMinutesToday),
        reader.optional<std::int64_t>("dailyCapacityMinutes").value_or(defaults.dailyCapacityMinutes),
        reader.optional<std::string>("nextBestTaskID"), reader.optional<std::string>("nextBestTaskTitle"),
        reader.optional<std::int64_t>("nextBestTaskMinutes").value_or(defaults.nextBestTaskMinutes),
        reader.optional<DovuScreenRect>("miniPanelFrame"), reader.optional<DovuScreenRect>("studioWindowFrame"),
        reader.optional<bool>("isFocusDockedInside").value_or(defaults.isFocusDockedInside));
    return reader.finish(std::move(status));
}

} // namespace dovu
