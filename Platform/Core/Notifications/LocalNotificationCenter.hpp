#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One broadcast: its name and the one value it carries (empty when it carries none).
struct LocalNotification {
    std::string name;
    std::any object;
};

// A synchronous in-process broadcast by name, standing in for the platform's default
// notification center. Observers run on the posting thread, in the order they were added; an
// observer may add or remove observers (itself included) while being called, and one removed
// during a post is not called afterwards.
class LocalNotificationCenter {
public:
    using Observer = std::function<void(const LocalNotification&)>;
    using Token = std::uint64_t;

    LocalNotificationCenter() = default;
    LocalNotificationCenter(const LocalNotificationCenter&) = delete;
    LocalNotificationCenter& operator=(const LocalNotificationCenter&) = delete;

    // The process-wide center.
    static LocalNotificationCenter& defaultCenter();

    Token addObserver(std::string name, Observer observer);
    // Removing an unknown or already removed token does nothing.
    void removeObserver(Token token);
    // addObserver whose removal is tied to the returned subscription's lifetime.
    [[nodiscard]] Subscription observe(std::string name, Observer observer);

    void post(std::string_view name, std::any object = {}) const;

private:
    struct Entry {
        Token token;
        std::string name;
        std::shared_ptr<Observer> observer;
    };

    bool isObserving(Token token) const;

    mutable std::mutex m_mutex;
    Token m_nextToken = 0;        // Guarded by m_mutex.
    std::vector<Entry> m_entries; // Guarded by m_mutex.
};

} // namespace platform
