#include "Platform/Core/Calendar/IcalText.hpp"

#include "Platform/Core/Time/SystemTimeRange.hpp"

#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace platform {
namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;
using RuleIterator = std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)>;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::seconds;

constexpr std::int64_t secondsPerDay = 86'400;

std::optional<std::string> nonEmpty(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return std::nullopt;
    }
    return std::string(text);
}

// Calendar files may hold any year up to 9999; the clock cannot.
std::optional<SystemTime> fromTimeT(std::time_t seconds) {
    return SystemTimeRange::fromSeconds(static_cast<std::int64_t>(seconds));
}

std::time_t toTimeT(SystemTime time) {
    return std::chrono::floor<Seconds>(time).time_since_epoch().count();
}

// A date or a floating time: the machine's local wall clock.
std::optional<SystemTime> localTime(const icaltimetype& time) {
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.is_date ? 0 : time.hour;
    local.tm_min = time.is_date ? 0 : time.minute;
    local.tm_sec = time.is_date ? 0 : time.second;
    local.tm_isdst = -1;
    return fromTimeT(std::mktime(&local));
}

std::optional<SystemTime> toSystemTime(const icaltimetype& time) {
    if (icaltime_is_null_time(time)) {
        return std::nullopt;
    }
    if (time.is_date || time.zone == nullptr) {
        return localTime(time);
    }
    return fromTimeT(icaltime_as_timet_with_zone(time, time.zone));
}

// Seconds of the time's own wall clock since 1970, its zone left aside.
std::int64_t wallSeconds(const icaltimetype& time) {
    const std::chrono::sys_days day{std::chrono::year(time.year) / time.month / time.day};
    const std::int64_t days = day.time_since_epoch().count();
    return days * secondsPerDay + (time.is_date ? 0 : time.hour * 3600 + time.minute * 60 + time.second);
}

// `time` on the clock `reference` is read in: its zone, the local wall clock when floating, a
// date when it is one.
icaltimetype onClockOf(SystemTime time, const icaltimetype& reference) {
    const std::time_t seconds = toTimeT(time);
    if (reference.zone != nullptr) {
        return icaltime_from_timet_with_zone(seconds, reference.is_date, reference.zone);
    }
    std::tm local{};
    ::localtime_r(&seconds, &local);
    icaltimetype wall = icaltime_null_time();
    wall.year = local.tm_year + 1900;
    wall.month = local.tm_mon + 1;
    wall.day = local.tm_mday;
    wall.is_date = reference.is_date;
    if (!reference.is_date) {
        wall.hour = local.tm_hour;
        wall.minute = local.tm_min;
        wall.second = local.tm_sec;
    }
    return wall;
}

// Moves a time by whole days and seconds of its own wall clock.
icaltimetype shifted(icaltimetype time, std::int64_t wallSecondsToAdd) {
    icaltime_adjust(&time, static_cast<int>(wallSecondsToAdd / secondsPerDay), 0, 0,
                    static_cast<int>(wallSecondsToAdd % secondsPerDay));
    return time;
}

bool hasListParts(const icalrecurrencetype& rule) {
    for (const short* list : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
                              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos}) {
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX) {
            return true;
        }
    }
    return false;
}

// The length of one step of a rule's frequency on the wall clock; none for months and years,
// whose length varies.
std::optional<std::int64_t> stepSeconds(const icalrecurrencetype& rule) {
    const std::int64_t interval = std::max<short>(rule.interval, 1);
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return interval;
    case ICAL_MINUTELY_RECURRENCE:
        return interval * 60;
    case ICAL_HOURLY_RECURRENCE:
        return interval * 3600;
    case ICAL_DAILY_RECURRENCE:
        return interval * secondsPerDay;
    case ICAL_WEEKLY_RECURRENCE:
        return interval * 7 * secondsPerDay;
    default:
        return std::nullopt;
    }
}

bool isSubDaily(const icalrecurrencetype& rule) {
    return rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
           rule.freq == ICAL_HOURLY_RECURRENCE;
}

// An iterator over `rule` that starts near `earliest` instead of at DTSTART where the rule
// allows it, so an event that began decades ago costs no more than one that began today:
// - a rule of fixed steps (seconds to weeks) without lists starts at the last step before
//   `earliest`, its COUNT reduced by the steps skipped;
// - a sub-daily rule with lists and without COUNT starts likewise (its lists only filter);
// - a daily or longer rule without COUNT starts through libical's own set_start, which keeps
//   the interval's phase for those frequencies (and not for sub-daily ones);
// - a rule with lists and COUNT has to count from DTSTART.
RuleIterator iteratorNear(icalrecurrencetype rule, const icaltimetype& dtstart, SystemTime earliest) {
    const icaltimetype target = onClockOf(earliest, dtstart);
    const std::int64_t ahead = wallSeconds(target) - wallSeconds(dtstart);
    const auto step = stepSeconds(rule);
    const bool fixedSteps = step && !hasListParts(rule);
    if (ahead > 0 && step && (fixedSteps || (isSubDaily(rule) && rule.count == 0))) {
        const std::int64_t skipped = ahead / *step;
        if (rule.count > 0) {
            if (skipped >= rule.count) {
                return {nullptr, icalrecur_iterator_free};
            }
            rule.count -= static_cast<int>(skipped);
        }
        return {icalrecur_iterator_new(rule, shifted(dtstart, skipped * *step)), icalrecur_iterator_free};
    }
    RuleIterator iterator(icalrecur_iterator_new(rule, dtstart), icalrecur_iterator_free);
    if (iterator && ahead > 0 && rule.count == 0 && !isSubDaily(rule)) {
        icalrecur_iterator_set_start(iterator.get(), target);
    }
    return iterator;
}

std::string calendarNameProperty(icalcomponent* calendar) {
    for (icalproperty* property = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(property);
        if (name && std::string_view(name) == "X-WR-CALNAME") {
            return nonEmpty(icalproperty_get_x(property)).value_or("");
        }
    }
    return {};
}

std::optional<std::string> urlOf(icalcomponent* event) {
    icalproperty* property = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY);
    return property ? nonEmpty(icalproperty_get_url(property)) : std::nullopt;
}

// A property's date or time with the zone its TZID names (the calendar's VTIMEZONE, else the
// time zone database's).
icaltimetype zonedValue(icalproperty* property, icalcomponent* event) {
    return icalproperty_get_datetime_with_component(property, event);
}

struct Occurrence {
    SystemTime start;
    icaltimetype wallStart;
};

// How an event's occurrences end: timed events keep their exact length, all-day events their
// number of days, so each occurrence ends at a local midnight.
struct Extent {
    SystemTime::duration length{};
    int days = 0;
    bool isDate = false;

    // The event's own end: exact however long the event, where its length saturates.
    SystemTime firstStart;
    std::optional<SystemTime> firstEnd;

    SystemTime endOf(const Occurrence& occurrence) const {
        if (firstEnd && occurrence.start == firstStart) {
            return *firstEnd;
        }
        if (!isDate) {
            return SystemTimeRange::saturatingSum(occurrence.start, length);
        }
        icaltimetype end = occurrence.wallStart;
        icaltime_adjust(&end, days, 0, 0, 0);
        return toSystemTime(end).value_or(occurrence.start);
    }
    // How long an occurrence can be, with a day to spare for the days' changing lengths.
    SystemTime::duration longest() const {
        return isDate ? std::chrono::duration_cast<SystemTime::duration>(std::chrono::hours(24) * (days + 1)) : length;
    }
};

bool overlaps(SystemTime start, SystemTime end, SystemTime from, SystemTime to) {
    return start < to && (end > from || (end <= start && start >= from));
}

class CalendarReader {
public:
    CalendarReader(icalcomponent* calendar, std::string title, SystemTime from, SystemTime to,
                   const CalendarExpansionLimits& limits, Clock::time_point deadline, IcalReadResult& out)
        : m_calendar(calendar), m_title(std::move(title)), m_from(from), m_to(to), m_limits(limits),
          m_deadline(deadline), m_out(out) {}

    // False when the calendar ran out of time.
    bool read() {
        collectOverrides();
        for (icalcomponent* event = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
            if (Clock::now() > m_deadline) {
                m_out.cutOffs.push_back("calendar \"" + m_title + "\": reading took more than " +
                                        std::to_string(m_limits.timePerCalendar.count()) +
                                        " ms; its remaining events are left out");
                return false;
            }
            readEvent(event);
        }
        return true;
    }

private:
    struct OverrideKey {
        std::string uid;
        SystemTime recurrenceId;
        auto operator<=>(const OverrideKey&) const = default;
    };

    void collectOverrides() {
        for (icalcomponent* event = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
            const char* uid = icalcomponent_get_uid(event);
            if (const auto recurrenceId = recurrenceIdOf(event); recurrenceId && uid) {
                m_overridden.insert({uid, *recurrenceId});
            }
        }
    }

    static std::optional<SystemTime> recurrenceIdOf(icalcomponent* event) {
        icalproperty* property = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        return property ? toSystemTime(zonedValue(property, event)) : std::nullopt;
    }

    CalendarEventRecord base(icalcomponent* event) const {
        CalendarEventRecord record;
        record.identifier = nonEmpty(icalcomponent_get_uid(event));
        record.seriesIdentifier = record.identifier;
        record.title = nonEmpty(icalcomponent_get_summary(event));
        record.url = urlOf(event);
        record.location = nonEmpty(icalcomponent_get_location(event));
        record.notes = nonEmpty(icalcomponent_get_description(event));
        record.calendarTitle = m_title;
        return record;
    }

    static Extent extentOf(const icaltimetype& dtstart, const icaltimetype& dtend, SystemTime start) {
        // Longer all-day spans are cut to this many days (about 270 years), which the clock can
        // still count in nanoseconds.
        constexpr std::int64_t longestDays = 100'000;
        Extent extent;
        extent.isDate = dtstart.is_date;
        extent.firstStart = start;
        const auto end = toSystemTime(dtend);
        if (end && *end > start) {
            extent.firstEnd = end;
        }
        if (dtstart.is_date) {
            const std::int64_t days =
                icaltime_is_null_time(dtend) ? 1 : (wallSeconds(dtend) - wallSeconds(dtstart)) / secondsPerDay;
            extent.days = static_cast<int>(std::clamp<std::int64_t>(days, 1, longestDays));
            return extent;
        }
        if (extent.firstEnd) {
            extent.length = SystemTimeRange::saturatingDifference(*end, start);
        }
        return extent;
    }

    void readEvent(icalcomponent* event) {
        const icaltimetype dtstart = icalcomponent_get_dtstart(event);
        const auto start = toSystemTime(dtstart);
        if (!start) {
            return; // an event without a start cannot be placed
        }
        CalendarEventRecord record = base(event);
        record.isAllDay = dtstart.is_date;
        const Extent extent = extentOf(dtstart, icalcomponent_get_dtend(event), *start);
        const Occurrence first{*start, dtstart};
        if (const auto recurrenceId = recurrenceIdOf(event)) {
            // A moved occurrence keeps the identity of the one it replaces.
            if (record.identifier) {
                *record.identifier += "/" + IsoDate::format(*recurrenceId);
            }
            add(record, first, extent);
        } else if (isRecurring(event)) {
            expand(event, record, first, extent);
        } else {
            add(record, first, extent);
        }
    }

    static bool isRecurring(icalcomponent* event) {
        return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr ||
               icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) != nullptr;
    }

    // The record of one occurrence when it overlaps the window.
    std::optional<CalendarEventRecord> placed(CalendarEventRecord record, const Occurrence& occurrence,
                                              const Extent& extent) const {
        record.start = occurrence.start;
        record.end = extent.endOf(occurrence);
        if (!overlaps(record.start, record.end, m_from, m_to)) {
            return std::nullopt;
        }
        return record;
    }

    void add(const CalendarEventRecord& record, const Occurrence& occurrence, const Extent& extent) {
        if (auto placedRecord = placed(record, occurrence, extent)) {
            m_out.records.push_back(std::move(*placedRecord));
        }
    }

    struct Exclusions {
        std::set<SystemTime> times;
        std::set<std::tuple<int, int, int>> days;

        bool contains(const Occurrence& occurrence) const {
            const auto& wall = occurrence.wallStart;
            return times.contains(occurrence.start) || days.contains({wall.year, wall.month, wall.day});
        }
    };

    static Exclusions exclusionsOf(icalcomponent* event) {
        Exclusions exclusions;
        for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype value = zonedValue(property, event);
            if (value.is_date) {
                exclusions.days.insert({value.year, value.month, value.day});
            } else if (const auto time = toSystemTime(value)) {
                exclusions.times.insert(*time);
            }
        }
        return exclusions;
    }

    // The occurrences of one rule that overlap the window, earliest first: one more than the
    // limit, so that a cut-off shows. False when the rule or the calendar ran out of steps or
    // time.
    bool collectRule(const icalrecurrencetype& rule, const icaltimetype& dtstart, const Extent& extent,
                     SystemTime earliest, std::vector<Occurrence>& starts, const std::string& uid) {
        const auto iterator = iteratorNear(rule, dtstart, earliest);
        if (!iterator) {
            return true;
        }
        std::size_t steps = 0;
        std::size_t kept = 0;
        for (icaltimetype next = icalrecur_iterator_next(iterator.get()); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(iterator.get())) {
            const auto start = toSystemTime(next);
            if (!start || *start >= m_to) {
                return true;
            }
            if (++steps > m_limits.stepsPerRule || (steps % 1024 == 0 && Clock::now() > m_deadline)) {
                m_out.cutOffs.push_back("event \"" + uid + "\" in \"" + m_title +
                                        "\": its recurrence takes too long to reach the window; it is left out");
                return false;
            }
            const Occurrence occurrence{*start, next};
            if (*start >= earliest && overlaps(occurrence.start, extent.endOf(occurrence), m_from, m_to)) {
                starts.push_back(occurrence);
                if (++kept > m_limits.occurrencesPerEvent) {
                    return true;
                }
            }
        }
        return true;
    }

    void expand(icalcomponent* event, const CalendarEventRecord& record, const Occurrence& first,
                const Extent& extent) {
        const std::string uid = record.identifier.value_or("");
        const SystemTime earliest =
            SystemTimeRange::saturatingSum(SystemTimeRange::saturatingSum(m_from, -extent.longest()), -Seconds(1));
        // DTSTART is always the first occurrence, whether or not the rules produce it.
        std::vector<Occurrence> starts{first};
        for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            if (!collectRule(icalproperty_get_rrule(property), first.wallStart, extent, earliest, starts, uid)) {
                return;
            }
        }
        for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            icaltimetype value = zonedValue(property, event);
            if (icaltime_is_null_time(value)) {
                value = icalproperty_get_rdate(property).period.start;
                value.zone = first.wallStart.zone;
            }
            if (const auto start = toSystemTime(value); start && *start >= earliest && *start < m_to) {
                starts.push_back({*start, value});
            }
        }
        std::sort(starts.begin(), starts.end(),
                  [](const Occurrence& left, const Occurrence& right) { return left.start < right.start; });
        starts.erase(
            std::unique(starts.begin(), starts.end(),
                        [](const Occurrence& left, const Occurrence& right) { return left.start == right.start; }),
            starts.end());

        const Exclusions exclusions = exclusionsOf(event);
        std::size_t kept = 0;
        for (const auto& occurrence : starts) {
            if (exclusions.contains(occurrence) || m_overridden.contains({uid, occurrence.start})) {
                continue;
            }
            auto placedRecord = placed(record, occurrence, extent);
            if (!placedRecord) {
                continue;
            }
            if (kept == m_limits.occurrencesPerEvent) {
                m_out.cutOffs.push_back("event \"" + uid + "\" in \"" + m_title + "\": more than " +
                                        std::to_string(m_limits.occurrencesPerEvent) +
                                        " occurrences in the window; the later ones are left out");
                return;
            }
            // Occurrences share the event's UID; each gets its own identity.
            if (placedRecord->identifier) {
                *placedRecord->identifier += "/" + IsoDate::format(occurrence.start);
            }
            m_out.records.push_back(std::move(*placedRecord));
            ++kept;
        }
    }

    icalcomponent* m_calendar;
    std::string m_title;
    SystemTime m_from;
    SystemTime m_to;
    const CalendarExpansionLimits& m_limits;
    Clock::time_point m_deadline;
    IcalReadResult& m_out;
    std::set<OverrideKey> m_overridden;
};

Component parsed(const std::string& text) {
    return {icalparser_parse_string(text.c_str()), icalcomponent_free};
}

std::string textOf(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    std::string result = text != nullptr ? text : "";
    std::free(text);
    return result;
}

} // namespace

IcalReadResult IcalText::read(std::string_view text, const std::string& calendarTitle, SystemTime from, SystemTime to,
                              const CalendarExpansionLimits& limits) {
    IcalReadResult result;
    const std::string copy(text);
    Component root(icalparser_parse_string(copy.c_str()), icalcomponent_free);
    if (!root) {
        return result;
    }
    const auto deadline = Clock::now() + limits.timePerCalendar;
    const auto readCalendar = [&](icalcomponent* calendar) {
        std::string title = calendarNameProperty(calendar);
        return CalendarReader(calendar, title.empty() ? calendarTitle : std::move(title), from, to, limits, deadline,
                              result)
            .read();
    };
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        readCalendar(root.get());
    } else if (icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar && readCalendar(calendar);
             calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
        }
    }
    return result;
}

IcalComponentFacts IcalText::factsOf(const std::string& text) {
    IcalComponentFacts facts;
    const auto component = parsed(text);
    if (!component) {
        return facts;
    }
    if (const char* uid = icalcomponent_get_uid(component.get())) {
        facts.uid = uid;
    }
    for (icalproperty* property = icalcomponent_get_first_property(component.get(), ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component.get(), ICAL_ANY_PROPERTY)) {
        const auto kind = icalproperty_isa(property);
        facts.isSeriesPart = facts.isSeriesPart || kind == ICAL_RRULE_PROPERTY || kind == ICAL_RDATE_PROPERTY ||
                             kind == ICAL_RECURRENCEID_PROPERTY;
        if (icalparameter* zone = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
            if (const char* tzid = icalparameter_get_tzid(zone)) {
                facts.zoneIds.insert(tzid);
            }
        }
    }
    return facts;
}

std::vector<std::string> IcalText::eventsOf(const std::string& text) {
    const auto component = parsed(text);
    if (!component) {
        return {};
    }
    if (icalcomponent_isa(component.get()) == ICAL_VEVENT_COMPONENT) {
        return {textOf(component.get())};
    }
    std::vector<std::string> events;
    for (icalcomponent* event = icalcomponent_get_first_component(component.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(component.get(), ICAL_VEVENT_COMPONENT)) {
        events.push_back(textOf(event));
    }
    return events;
}

} // namespace platform

const platform::IcalModuleCalls* dovuIcalModuleCalls() {
    static constexpr platform::IcalModuleCalls calls{&platform::IcalText::read, &platform::IcalText::factsOf,
                                                     &platform::IcalText::eventsOf};
    return &calls;
}
