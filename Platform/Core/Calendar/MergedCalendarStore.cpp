#include "Platform/Core/Calendar/MergedCalendarStore.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace platform {

// The most access any store gives, in the order full, denied, restricted, not determined: a
// store that could be read but is not counts before one that was never set up.
template <typename Read>
CalendarAccess MergedCalendarStore::combinedAccess(Read read) const {
    std::vector<CalendarAccess> answers;
    for (const auto& store : m_stores) {
        answers.push_back(read(*store));
    }
    for (const auto access :
         {CalendarAccess::fullAccess, CalendarAccess::denied, CalendarAccess::writeOnly, CalendarAccess::restricted}) {
        if (std::find(answers.begin(), answers.end(), access) != answers.end()) {
            return access;
        }
    }
    return CalendarAccess::notDetermined;
}

CalendarAccess MergedCalendarStore::authorizationStatus() const {
    return combinedAccess([](const CalendarStore& store) { return store.authorizationStatus(); });
}

CalendarAccess MergedCalendarStore::requestFullAccess() {
    return combinedAccess([](CalendarStore& store) {
        return store.authorizationStatus() == CalendarAccess::fullAccess ? CalendarAccess::fullAccess
                                                                         : store.requestFullAccess();
    });
}

std::vector<CalendarEventRecord> MergedCalendarStore::events(SystemTime from, SystemTime to) const {
    std::vector<CalendarEventRecord> merged;
    std::set<std::pair<std::string, SystemTime>> seen;
    for (const auto& store : m_stores) {
        if (store->authorizationStatus() != CalendarAccess::fullAccess) {
            continue;
        }
        for (auto& record : store->events(from, to)) {
            if (!record.identifier || seen.insert({*record.identifier, record.start}).second) {
                merged.push_back(std::move(record));
            }
        }
    }
    return merged;
}

std::vector<CalendarSourceRecord> MergedCalendarStore::calendars() const {
    std::vector<CalendarSourceRecord> calendars;
    for (const auto& store : m_stores) {
        auto more = store->calendars();
        calendars.insert(calendars.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return calendars;
}

CalendarServerState MergedCalendarStore::serverState() const {
    for (const auto& store : m_stores) {
        if (const auto state = store->serverState(); state != CalendarServerState::absent) {
            return state;
        }
    }
    return CalendarServerState::absent;
}

std::string MergedCalendarStore::serverProblem() const {
    for (const auto& store : m_stores) {
        if (store->serverState() != CalendarServerState::absent) {
            return store->serverProblem();
        }
    }
    return {};
}

void MergedCalendarStore::setAddedSources(std::vector<std::filesystem::path> sources) {
    for (const auto& store : m_stores) {
        store->setAddedSources(sources);
    }
}

void MergedCalendarStore::activate() {
    for (const auto& store : m_stores) {
        store->activate();
    }
}

Subscription MergedCalendarStore::observeChanges(std::function<void()> observer) {
    auto shared = std::make_shared<std::function<void()>>(std::move(observer));
    auto subscriptions = std::make_shared<std::vector<Subscription>>();
    for (const auto& store : m_stores) {
        subscriptions->push_back(store->observeChanges([shared] { (*shared)(); }));
    }
    return Subscription([subscriptions] { subscriptions->clear(); });
}

} // namespace platform
