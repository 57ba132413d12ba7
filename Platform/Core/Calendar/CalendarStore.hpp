#pragma once

#include "Platform/Core/Time/IsoDate.hpp"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// How far the calendar may be read (the platform's event authorization).
enum class CalendarAccess { notDetermined, restricted, denied, fullAccess, writeOnly };

// One occurrence of a calendar event as the store holds it.
struct CalendarEventRecord {
    std::optional<std::string> identifier;
    std::optional<std::string> title;
    SystemTime start;
    SystemTime end;
    bool isAllDay = false;
    std::optional<std::string> url;
    std::optional<std::string> location;
    std::optional<std::string> notes;
    std::optional<std::string> calendarTitle; // absent when the event belongs to no calendar

    bool operator==(const CalendarEventRecord&) const = default;
};

// Stands in for the platform's calendar database. Reads block (files, parsing): call them off
// the UI thread.
class CalendarStore {
public:
    virtual ~CalendarStore() = default;
    virtual CalendarAccess authorizationStatus() const = 0;
    // Asks for full access where the backend can ask; answers the status afterwards.
    virtual CalendarAccess requestFullAccess() = 0;
    // The occurrences that overlap [from, to), of every calendar, in no particular order.
    virtual std::vector<CalendarEventRecord> events(SystemTime from, SystemTime to) const = 0;
};

} // namespace platform
