#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"

#include <memory>
#include <vector>

namespace platform {

// Several calendar stores read as one (the desktop's calendar server and the iCalendar files):
// full access when any has it; the same event in two of them (same identity and start) is
// listed once, as the first store has it.
class MergedCalendarStore final : public CalendarStore {
public:
    explicit MergedCalendarStore(std::vector<std::shared_ptr<CalendarStore>> stores) : m_stores(std::move(stores)) {}

    CalendarAccess authorizationStatus() const override;
    CalendarAccess requestFullAccess() override;
    std::vector<CalendarEventRecord> events(SystemTime from, SystemTime to) const override;
    std::vector<CalendarSourceRecord> calendars() const override;
    CalendarServerState serverState() const override;
    std::string serverProblem() const override;
    void setAddedSources(std::vector<std::filesystem::path> sources) override;
    Subscription observeChanges(std::function<void()> observer) override;
    void activate() override;

private:
    template <typename Read>
    CalendarAccess combinedAccess(Read read) const;

    std::vector<std::shared_ptr<CalendarStore>> m_stores;
};

} // namespace platform
