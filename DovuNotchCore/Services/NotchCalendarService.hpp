#pragma once

#include "DovuNotchCore/Models/NotchCalendarEvent.hpp"
#include "Platform/Core/Calendar/CalendarStore.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace notch {

// The upcoming meetings of the "Meet & Cam" tab, each with its join link. Keeps no cache: every
// fetch asks the calendar store again.
class NotchCalendarService {
public:
    explicit NotchCalendarService(std::shared_ptr<platform::CalendarStore> store) : m_store(std::move(store)) {}

    NotchCalendarPermissionStatus authorizationStatus() const;
    // Asks only while the status is not determined.
    NotchCalendarPermissionStatus requestAccess();

    // Timed events from 15 minutes ago to `horizonHours` ahead (at least 1) that have not ended,
    // by start then title, at most `limit` (at least 1). Blocks on the store: call it off the
    // UI thread, or use the overload below.
    std::vector<NotchCalendarEvent> fetchUpcomingEvents(platform::SystemTime now, double horizonHours, int limit) const;
    // The same on `background`, the events handed to `done` on `main`.
    void fetchUpcomingEvents(platform::SystemTime now, double horizonHours, int limit,
                             platform::BackgroundExecutor& background, platform::MainQueue& main,
                             std::function<void(std::vector<NotchCalendarEvent>)> done) const;

    // The calendars read (the desktop's calendar server's by name, files and folders by path).
    // Blocks: call it off the UI thread, or use the overload below.
    std::vector<platform::CalendarSourceRecord> connectedCalendars() const { return m_store->calendars(); }
    void connectedCalendars(platform::BackgroundExecutor& background, platform::MainQueue& main,
                            std::function<void(std::vector<platform::CalendarSourceRecord>)> done) const;
    // Why the desktop's calendar server is (not) read.
    platform::CalendarServerState serverState() const { return m_store->serverState(); }
    // Why the server's calendars are not all read, in the server's words.
    std::string serverProblem() const { return m_store->serverProblem(); }
    // The files and folders the user added, read after the desktop's own; any thread.
    void setAddedSources(std::vector<std::filesystem::path> sources) { m_store->setAddedSources(std::move(sources)); }
    // The user turned to the calendar: a calendar server that waits until needed starts.
    void activate() { m_store->activate(); }
    // Told on any thread when the calendars changed by themselves.
    [[nodiscard]] platform::Subscription observeChanges(std::function<void()> observer) {
        return m_store->observeChanges(std::move(observer));
    }

private:
    std::shared_ptr<platform::CalendarStore> m_store;
};

} // namespace notch
