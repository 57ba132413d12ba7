#include "Platform/Core/Notifications/LocalNotificationCenter.hpp"

#include <algorithm>

namespace platform {

LocalNotificationCenter& LocalNotificationCenter::defaultCenter() {
    static LocalNotificationCenter center;
    return center;
}

LocalNotificationCenter::Token LocalNotificationCenter::addObserver(std::string name, Observer observer) {
    std::lock_guard lock(m_mutex);
    const Token token = ++m_nextToken;
    m_entries.push_back({token, std::move(name), std::make_shared<Observer>(std::move(observer))});
    return token;
}

void LocalNotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [token](const Entry& entry) { return entry.token == token; });
}

Subscription LocalNotificationCenter::observe(std::string name, Observer observer) {
    const Token token = addObserver(std::move(name), std::move(observer));
    return Subscription([this, token] { removeObserver(token); });
}

void LocalNotificationCenter::post(std::string_view name, std::any object) const {
    std::vector<Entry> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries) {
            if (entry.name == name) {
                matching.push_back(entry);
            }
        }
    }
    if (matching.empty()) {
        return;
    }
    const LocalNotification notification{std::string(name), std::move(object)};
    // Observers run without the lock held, so they may post, add and remove freely.
    for (const auto& entry : matching) {
        if (isObserving(entry.token)) {
            (*entry.observer)(notification);
        }
    }
}

bool LocalNotificationCenter::isObserving(Token token) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [token](const Entry& entry) { return entry.token == token; });
}

} // namespace platform
