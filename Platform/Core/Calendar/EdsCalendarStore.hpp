#pragma once

#include "Platform/Core/Calendar/CalendarStore.hpp"
#include "Platform/Core/Calendar/IcalCalendarReader.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The desktop's calendar server (Evolution Data Server, spoken to over the session bus): every
// enabled calendar of the user, local or of an online account. The store talks to the server on a
// thread of its own, keeps a live view of each calendar around the asked window and tells its
// observers when the server reports a change, so nothing polls. "Access" is whether the server
// answers: full access once it does, not determined while it is out of reach (no session bus,
// no server), with the reason in serverState().
class EdsCalendarStore final : public CalendarStore {
public:
    using Log = std::function<void(const std::string&)>;

    // Connects in the background when first asked anything, so that an app's start does not
    // wait on the server's libraries and answers.
    explicit EdsCalendarStore(Log log = {}, CalendarExpansionLimits limits = {});
    ~EdsCalendarStore() override;
    EdsCalendarStore(const EdsCalendarStore&) = delete;
    EdsCalendarStore& operator=(const EdsCalendarStore&) = delete;

    CalendarAccess authorizationStatus() const override;
    // Tries the server again when it was out of reach, waiting a few seconds for its answer.
    CalendarAccess requestFullAccess() override;
    // Waits (a few seconds at most) for the server to list the window's events the first time.
    std::vector<CalendarEventRecord> events(SystemTime from, SystemTime to) const override;
    std::vector<CalendarSourceRecord> calendars() const override;
    CalendarServerState serverState() const override;
    std::string serverProblem() const override;
    Subscription observeChanges(std::function<void()> observer) override;
    void activate() override;

    // The state once the registry has answered (`loading` while its calendars list no window
    // yet), or `connecting` after `limit`.
    CalendarServerState waitUntilAnswered(std::chrono::milliseconds limit) const;

private:
    class Worker;
    Worker& worker() const;

    Log m_log;
    CalendarExpansionLimits m_limits;
    mutable std::once_flag m_started;
    mutable std::unique_ptr<Worker> m_worker;
};

} // namespace platform
