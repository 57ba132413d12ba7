#pragma once

#include "Platform/Core/Calendar/IcalModule.hpp"

namespace platform {

// The calendar module's side of IcalModule, built on libical: only the module links it.
struct IcalText {
    static IcalReadResult read(std::string_view text, const std::string& calendarTitle, SystemTime from, SystemTime to,
                               const CalendarExpansionLimits& limits);
    static IcalComponentFacts factsOf(const std::string& text);
    static std::vector<std::string> eventsOf(const std::string& text);
};

} // namespace platform
