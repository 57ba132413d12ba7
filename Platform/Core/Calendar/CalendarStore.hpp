#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Time/IsoDate.hpp"

#include <filesystem>
#include <functional>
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
    // The event's own identity, shared by all its occurrences.
    std::optional<std::string> seriesIdentifier;

    bool operator==(const CalendarEventRecord&) const = default;
};

// One calendar a store reads, as the preferences list it.
struct CalendarSourceRecord {
    enum class Kind { server, file, folder };
    Kind kind = Kind::file;
    // The server's name of the calendar; a file's or folder's path as text.
    std::string title;
    // Files and folders only.
    std::optional<std::filesystem::path> path;
    // Named by the user (rather than found on the desktop), so the user can take it away.
    bool isAdded = false;
    bool isReadable = true;
    // Still opening, or not done listing the window's events.
    bool isLoading = false;
    // Why the calendar cannot be read, where the store knows.
    std::string problem;

    bool operator==(const CalendarSourceRecord&) const = default;
};

// How the desktop's calendar server answered; a store without one is `absent`. `connected` only
// once every enabled calendar answered; `loading` while one still opens or lists its events;
// `calendarsUnreachable` when the registry answers but a calendar cannot be opened.
enum class CalendarServerState {
    absent,
    connecting,
    loading,
    connected,
    calendarsUnreachable,
    noSessionBus,
    unavailable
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

    // The calendars the store reads. Blocks like events().
    virtual std::vector<CalendarSourceRecord> calendars() const { return {}; }
    virtual CalendarServerState serverState() const { return CalendarServerState::absent; }
    // Why the server's calendars are not (all) read, in the server's or the bus's words.
    virtual std::string serverProblem() const { return {}; }
    // The files and folders the user named; read after the desktop's own. Any thread.
    virtual void setAddedSources(std::vector<std::filesystem::path>) {}
    // Told, on any thread, when the calendars changed by themselves (an event or a calendar
    // added or removed elsewhere); stores that cannot tell never call it.
    [[nodiscard]] virtual Subscription observeChanges(std::function<void()>) { return {}; }
    // The user turned to the calendar: a backend that waits until it is needed starts. Any thread.
    virtual void activate() {}
};

} // namespace platform
