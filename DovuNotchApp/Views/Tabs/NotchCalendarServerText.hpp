#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <optional>
#include <string>

namespace notch {

// Why the desktop's calendar server gives no calendars, as one sentence; none while it answers
// or where there is none to ask.
std::optional<std::string> calendarServerReason(platform::CalendarServerState state, dovu::DovuLanguage language);

// What the calendar says beside its events while the server's calendars are not all read: that
// they are loading, or that the server is not reachable and why (`problem`, in the server's
// words); none once every enabled calendar answered, or where there is no server to ask.
std::optional<std::string> calendarServerNotice(platform::CalendarServerState state, const std::string& problem,
                                                dovu::DovuLanguage language);

// One calendar of the server as the preferences list it: loading, or why it cannot be read;
// none while it is read.
std::optional<std::string> calendarSourceState(const platform::CalendarSourceRecord& source,
                                               dovu::DovuLanguage language);

} // namespace notch
