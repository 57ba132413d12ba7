#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class UserDefaults;

// Calendars as iCalendar files, read with libical: each source is an .ics file or a folder of
// them (a vdir collection). Recurring events are expanded over the asked window. "Access" is
// whether a source is there and readable: full access when one is, denied when sources exist
// but none can be read, not determined when there is none to read.
class IcalCalendarStore final : public CalendarStore {
public:
    using Sources = std::function<std::vector<std::filesystem::path>()>;

    // The user defaults key of the files and folders the user added: an array of paths.
    static constexpr const char* sourcesKey = "calendarSources";

    explicit IcalCalendarStore(std::vector<std::filesystem::path> sources);
    // Sources asked anew on every read, so a calendar the user adds is seen at once.
    explicit IcalCalendarStore(Sources sources) : m_sources(std::move(sources)) {}
    // The desktop's calendars plus those named under sourcesKey in `defaults`.
    static std::shared_ptr<IcalCalendarStore> desktop(std::shared_ptr<UserDefaults> defaults);

    // The desktop's local calendars: <data>/evolution/calendar/*/calendar.ics and the vdir
    // collections ~/.calendars/*, followed by `extra` (files or folders the user named).
    static std::vector<std::filesystem::path> standardSources(const std::vector<std::filesystem::path>& extra = {});

    // The absolute paths under sourcesKey ("~/" is the home folder); anything else is ignored.
    static std::vector<std::filesystem::path> configuredSources(const UserDefaults& defaults);

    std::vector<std::filesystem::path> sources() const { return m_sources(); }

    CalendarAccess authorizationStatus() const override;
    // Nothing to prompt for: the status is read again.
    CalendarAccess requestFullAccess() override { return authorizationStatus(); }
    std::vector<CalendarEventRecord> events(SystemTime from, SystemTime to) const override;

private:
    Sources m_sources;
};

} // namespace platform
