#include "DovuNotchCore/Services/NotchCalendarService.hpp"

#include "DovuNotchCore/Engine/MeetingLinkExtractor.hpp"
#include "Platform/Core/Text/Trimming.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace notch {
namespace {

NotchCalendarPermissionStatus permission(platform::CalendarAccess access) {
    switch (access) {
    case platform::CalendarAccess::notDetermined:
        return NotchCalendarPermissionStatus::notDetermined;
    case platform::CalendarAccess::restricted:
        return NotchCalendarPermissionStatus::restricted;
    case platform::CalendarAccess::fullAccess:
        return NotchCalendarPermissionStatus::authorized;
    case platform::CalendarAccess::denied:
    case platform::CalendarAccess::writeOnly:
        return NotchCalendarPermissionStatus::denied;
    }
    return NotchCalendarPermissionStatus::denied;
}

// "<title or evt>-<seconds since 1970>", the seconds as a decimal with at least one fraction digit.
std::string fallbackIdentifier(const platform::CalendarEventRecord& record) {
    const double seconds = std::chrono::duration<double>(record.start.time_since_epoch()).count();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
    std::string text = buffer;
    if (seconds != std::trunc(seconds)) {
        std::snprintf(buffer, sizeof buffer, "%.6f", seconds);
        text = buffer;
        while (text.back() == '0') {
            text.pop_back();
        }
    }
    return record.title.value_or("evt") + "-" + text;
}

NotchCalendarEvent makeEvent(const platform::CalendarEventRecord& record) {
    NotchCalendarEvent event;
    event.id = record.identifier ? *record.identifier : fallbackIdentifier(record);
    event.title = record.title && !platform::trimmed(*record.title).empty() ? *record.title : "Untitled Event";
    event.startDate = record.start;
    event.endDate = record.end;
    if (const auto link = MeetingLinkExtractor::extract(record.url, record.location, record.notes)) {
        event.meetingURL = link->url;
        event.provider = link->provider;
    }
    event.calendarTitle = record.calendarTitle;
    return event;
}

// Occurrences of one event that all outlast the window (a long event repeating faster than it
// ends) are one row: the one that began last by `now`, else the first to come.
void keepOneOutlasting(std::vector<platform::CalendarEventRecord>& records, platform::SystemTime now,
                       platform::SystemTime windowEnd) {
    using Key = std::pair<std::optional<std::string>, std::string>;
    std::map<Key, std::size_t> kept;
    std::vector<bool> dropped(records.size(), false);
    const auto better = [now](const platform::CalendarEventRecord& candidate,
                              const platform::CalendarEventRecord& held) {
        const bool began = candidate.start <= now;
        const bool heldBegan = held.start <= now;
        if (began != heldBegan) {
            return began;
        }
        return began ? candidate.start > held.start : candidate.start < held.start;
    };
    for (std::size_t index = 0; index < records.size(); ++index) {
        const auto& record = records[index];
        if (!record.seriesIdentifier || record.end <= windowEnd) {
            continue;
        }
        const auto [entry, first] = kept.try_emplace(Key{record.calendarTitle, *record.seriesIdentifier}, index);
        if (first) {
            continue;
        }
        if (better(record, records[entry->second])) {
            dropped[entry->second] = true;
            entry->second = index;
        } else {
            dropped[index] = true;
        }
    }
    std::vector<platform::CalendarEventRecord> remaining;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (!dropped[index]) {
            remaining.push_back(std::move(records[index]));
        }
    }
    records = std::move(remaining);
}

} // namespace

NotchCalendarPermissionStatus NotchCalendarService::authorizationStatus() const {
    return permission(m_store->authorizationStatus());
}

NotchCalendarPermissionStatus NotchCalendarService::requestAccess() {
    if (m_store->authorizationStatus() != platform::CalendarAccess::notDetermined) {
        return authorizationStatus();
    }
    return permission(m_store->requestFullAccess());
}

std::vector<NotchCalendarEvent> NotchCalendarService::fetchUpcomingEvents(platform::SystemTime now, double horizonHours,
                                                                          int limit) const {
    if (m_store->authorizationStatus() != platform::CalendarAccess::fullAccess) {
        return {};
    }
    const double hours = std::isnan(horizonHours) || horizonHours < 1 ? 1 : horizonHours;
    const auto from = now - std::chrono::seconds(900);
    const auto to =
        now + std::chrono::duration_cast<platform::SystemTime::duration>(std::chrono::duration<double>(hours * 3600));
    auto records = m_store->events(from, to);
    std::erase_if(records, [&](const auto& record) { return record.isAllDay || record.end <= now; });
    keepOneOutlasting(records, now, to);
    std::stable_sort(records.begin(), records.end(), [](const auto& left, const auto& right) {
        if (left.start != right.start) {
            return left.start < right.start;
        }
        return left.title.value_or("") < right.title.value_or("");
    });
    records.resize(std::min(records.size(), static_cast<std::size_t>(std::max(limit, 1))));
    std::vector<NotchCalendarEvent> events;
    events.reserve(records.size());
    std::transform(records.begin(), records.end(), std::back_inserter(events), makeEvent);
    return events;
}

void NotchCalendarService::fetchUpcomingEvents(platform::SystemTime now, double horizonHours, int limit,
                                               platform::BackgroundExecutor& background, platform::MainQueue& main,
                                               std::function<void(std::vector<NotchCalendarEvent>)> done) const {
    background.post([store = m_store, now, horizonHours, limit, &main, done = std::move(done)] {
        auto events = NotchCalendarService(store).fetchUpcomingEvents(now, horizonHours, limit);
        main.post([events = std::move(events), done] { done(events); });
    });
}

void NotchCalendarService::connectedCalendars(
    platform::BackgroundExecutor& background, platform::MainQueue& main,
    std::function<void(std::vector<platform::CalendarSourceRecord>)> done) const {
    background.post([store = m_store, &main, done = std::move(done)] {
        auto calendars = store->calendars();
        main.post([calendars = std::move(calendars), done] { done(calendars); });
    });
}

} // namespace notch
