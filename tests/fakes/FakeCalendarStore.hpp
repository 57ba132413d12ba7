#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"

#include <vector>

namespace fakes {

// A calendar with a settable access and event list; answers a full-access request with
// `accessAfterRequest` and counts the requests.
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

    platform::CalendarAccess access = platform::CalendarAccess::fullAccess;
    platform::CalendarAccess accessAfterRequest = platform::CalendarAccess::fullAccess;
    std::vector<platform::CalendarEventRecord> records;
    int requests = 0;
    mutable int queries = 0;
    mutable std::pair<platform::SystemTime, platform::SystemTime> lastWindow;
};

} // namespace fakes
