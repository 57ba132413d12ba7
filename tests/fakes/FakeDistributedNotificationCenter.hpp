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
    void post(std::string_view name) override {
        std::vector<Observer> matching;
        {
            std::lock_guard lock(m_mutex);
            m_posted.emplace_back(name);
            for (const auto& entry : m_entries) {
                if (entry.name == name) {
                    matching.push_back(entry.observer);
                }
            }
        }
        for (const auto& observer : matching) {
            observer(std::string(name));
        }
    }
    Token addObserver(std::string name, Observer observer) override {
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
        Observer observer;
    };

    mutable std::mutex m_mutex;
    Token m_lastToken = 0;             // Guarded by m_mutex.
    std::vector<Entry> m_entries;      // Guarded by m_mutex.
    std::vector<std::string> m_posted; // Guarded by m_mutex.
};

} // namespace fakes
