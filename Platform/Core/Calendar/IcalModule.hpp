#pragma once

#include "Platform/Core/Calendar/IcalCalendarReader.hpp"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the calendar server's store needs to know of one component the server sent.
struct IcalComponentFacts {
    std::string uid;
    // Part of a recurring series (the series itself or one moved occurrence): the server
    // then gives the whole series, since its parts may lie on either side of the window.
    bool isSeriesPart = false;
    std::set<std::string> zoneIds;
};

// What the calendar module offers: the iCalendar stack (libical) lives in a module beside the
// program, loaded when a calendar is first read, so a program that never reads one maps none of it.
struct IcalModuleCalls {
    IcalReadResult (*read)(std::string_view text, const std::string& calendarTitle, SystemTime from, SystemTime to,
                           const CalendarExpansionLimits& limits);
    IcalComponentFacts (*factsOf)(const std::string& text);
    // The events of the server's answer for one UID: a VEVENT, or a VCALENDAR of a series' parts.
    std::vector<std::string> (*eventsOf)(const std::string& text);
};

// The module, loaded on the first call and kept for the rest of the process. One that cannot be
// loaded reads nothing: its components have no facts and no events.
class IcalModule {
public:
    // Null, with the reason in loadFailure(), when the module cannot be loaded.
    static const IcalModuleCalls* calls();
    static const std::string& loadFailure();
    // Whether calls() has been asked for yet.
    static bool wasAskedFor();
    // The bundle's PlugIns folder; the build's for a program outside a bundle (tests, benchmarks).
    static std::filesystem::path path();

    static IcalComponentFacts factsOf(const std::string& text);
    static std::vector<std::string> eventsOf(const std::string& text);
};

inline constexpr const char* icalModuleEntry = "dovuIcalModuleCalls";

} // namespace platform

// The module's one export.
extern "C" const platform::IcalModuleCalls* dovuIcalModuleCalls();
