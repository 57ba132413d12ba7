#pragma once

#include "DovuNotchCore/Models/NotchCalendarEvent.hpp"
#include "Platform/Core/Calendar/CalendarStore.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"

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

private:
    std::shared_ptr<platform::CalendarStore> m_store;
};

} // namespace notch
