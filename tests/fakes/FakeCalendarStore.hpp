#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"

#include <string>
#include <vector>

namespace fakes {

// A calendar with a settable access, event list and calendar list; answers a full-access
// request with `accessAfterRequest` and counts the requests; records the added sources, and
// `changes.notify()` plays a change reported by the store.
class FakeCalendarStore final : public platform::CalendarStore {
public:
    platform::CalendarAccess authorizationStatus() const override { return access; }
    platform::CalendarAccess requestFullAccess() override {
        ++requests;
        access = accessAfterRequest;
        return access;
    }
    std::vector<platform::CalendarEventRecord> events(platform::SystemTime from,
                                                      platform::SystemTime to) const override {
        ++queries;
        lastWindow = {from, to};
        std::vector<platform::CalendarEventRecord> overlapping;
        for (const auto& record : records) {
            if (record.start < to && record.end > from) {
                overlapping.push_back(record);
            }
        }
        return overlapping;
    }

    std::vector<platform::CalendarSourceRecord> calendars() const override { return calendarList; }
    platform::CalendarServerState serverState() const override { return server; }
    std::string serverProblem() const override { return problem; }
    void setAddedSources(std::vector<std::filesystem::path> sources) override { addedSources = std::move(sources); }
    platform::Subscription observeChanges(std::function<void()> observer) override {
        return changes.subscribe(std::move(observer));
    }

    platform::CalendarAccess access = platform::CalendarAccess::fullAccess;
    platform::CalendarAccess accessAfterRequest = platform::CalendarAccess::fullAccess;
    std::vector<platform::CalendarEventRecord> records;
    int requests = 0;
    mutable int queries = 0;
    mutable std::pair<platform::SystemTime, platform::SystemTime> lastWindow;
    std::vector<platform::CalendarSourceRecord> calendarList;
    platform::CalendarServerState server = platform::CalendarServerState::absent;
    std::string problem;
    std::vector<std::filesystem::path> addedSources;
    platform::ChangeSignal changes;
};

} // namespace fakes
