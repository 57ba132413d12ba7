#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"

#include <filesystem>
#include <vector>

namespace platform {

// Calendars as iCalendar files, read with libical: each source is an .ics file or a folder of
// them (a vdir collection). Recurring events are expanded over the asked window. "Access" is
// whether a source is there and readable: full access when one is, denied when sources exist
// but none can be read, not determined when there is none to read.
class IcalCalendarStore final : public CalendarStore {
public:
    explicit IcalCalendarStore(std::vector<std::filesystem::path> sources);

    // The desktop's local calendars: <data>/evolution/calendar/*/calendar.ics and the vdir
    // collections ~/.calendars/*, followed by `extra` (files or folders the user named).
    static std::vector<std::filesystem::path> standardSources(const std::vector<std::filesystem::path>& extra = {});

    const std::vector<std::filesystem::path>& sources() const { return m_sources; }

    CalendarAccess authorizationStatus() const override;
    // Nothing to prompt for: the status is read again.
    CalendarAccess requestFullAccess() override { return authorizationStatus(); }
    std::vector<CalendarEventRecord> events(SystemTime from, SystemTime to) const override;

private:
    std::vector<std::filesystem::path> m_sources;
};

} // namespace platform
