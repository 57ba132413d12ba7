#pragma once

#include "DovuNotchApp/Views/Tabs/NotchTabModel.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <string>

namespace notch {

// The "Meet & Cam" tab: the next meetings with countdowns and Join buttons beside the
// mirrored camera column.
struct NotchCalendarMirrorTabView {
    NotchTabModel model;

    static constexpr std::size_t shownEventLimit = 5;

    platform::ui::View body() const;
    platform::ui::View calendarColumn() const;
    platform::ui::View calendarPermissionCTA(std::string title, std::string subtitle, std::string buttonLabel,
                                             std::function<void()> action) const;
    platform::ui::View eventRow(const NotchCalendarEvent& event) const;
    platform::ui::View mirrorColumn() const;
    platform::ui::View mirrorStandbyOverlay() const;

    // "09:30 – 10:15" on the 24-hour clock in the system time zone; the start's date leads when
    // it is not the day of `now` ("2026-12-28 09:30 – 10:15").
    static std::string timeRangeLabel(const NotchCalendarEvent& event, platform::SystemTime now);
    // Only web links may leave through Join: a calendar's link could name any scheme.
    static bool isJoinableLink(const std::string& link);
};

} // namespace notch
