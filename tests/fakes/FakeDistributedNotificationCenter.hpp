#pragma once

#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"

#include <mutex>
#include <vector>

namespace fakes {

// An in-process stand-in for the session bus: post() records the name and calls the matching
// observers at once on the posting thread. Several of a test's objects may share one to talk
// to each other.
class FakeDistributedNotificationCenter final : public platform::DistributedNotificationCenter {
public:
    using platform::DistributedNotificationCenter::addObserver;
    using platform::DistributedNotificationCenter::post;

    void post(std::string_view name, std::optional<std::string_view> object) override {
        std::vector<ObjectObserver> matching;
        {
            std::lock_guard lock(m_mutex);
            m_posted.emplace_back(name);
            for (const auto& entry : m_entries) {
                if (entry.name == name) {
                    matching.push_back(entry.observer);
                }
            }
        }
        const auto carried = object ? std::optional<std::string>(*object) : std::nullopt;
        for (const auto& observer : matching) {
            observer(std::string(name), carried);
        }
    }
    Token addObserver(std::string name, ObjectObserver observer) override {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({++m_lastToken, std::move(name), std::move(observer)});
        return m_lastToken;
    }
    void removeObserver(Token token) override {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [token](const Entry& entry) { return entry.token == token; });
    }
    bool isConnected() const override { return true; }

    std::vector<std::string> posted() const {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }
    std::size_t observerCount() const {
        std::lock_guard lock(m_mutex);
        return m_entries.size();
    }

private:
    struct Entry {
        Token token;
        std::string name;
        ObjectObserver observer;
    };

    mutable std::mutex m_mutex;
    Token m_lastToken = 0;             // Guarded by m_mutex.
    std::vector<Entry> m_entries;      // Guarded by m_mutex.
    std::vector<std::string> m_posted; // Guarded by m_mutex.
};

} // namespace fakes
