#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How much one read may expand, so that no event and no calendar can take unbounded time or
// memory: recurrences are generated lazily from the window's start, earliest first.
struct CalendarExpansionLimits {
    // Occurrences of one event kept in a window (its earliest).
    std::size_t occurrencesPerEvent = 500;
    // Steps one recurrence rule may take to reach the window's end.
    std::size_t stepsPerRule = 100'000;
    // Time one calendar may take; the events not read by then are left out.
    std::chrono::milliseconds timePerCalendar{250};
};

struct IcalReadResult {
    std::vector<CalendarEventRecord> records;
    // One line for each event or calendar the limits cut off, or why nothing could be read.
    std::vector<std::string> cutOffs;
};

// The events of iCalendar text (one VCALENDAR, or several in a row) as occurrences that
// overlap [from, to). Times keep their zone: a TZID names the calendar's own VTIMEZONE or a
// zone of the time zone database; floating times and dates are the machine's local time, so
// an all-day event covers local days. A moved or changed occurrence (RECURRENCE-ID, with its
// zone) replaces the one it stands for; EXDATE removes occurrences, RDATE adds them. Text
// that does not parse gives nothing. The reading is done by the calendar module (IcalModule),
// loaded on the first read.
struct IcalCalendarReader {
    // `calendarTitle` names the events' calendar unless the text names it (X-WR-CALNAME).
    static IcalReadResult read(std::string_view text, const std::string& calendarTitle, SystemTime from, SystemTime to,
                               const CalendarExpansionLimits& limits = {});
};

} // namespace platform
