#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// Ends a subscription when destroyed (or on reset()), so an observer that goes away can never
// be called again.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(m_cancel, nullptr)) {
            cancel();
        }
    }

private:
    std::function<void()> m_cancel;
};

// "Something changed" for observable models and stores: observers subscribe and are called,
// on the thread that calls notify(), after every change. An observer may subscribe or
// unsubscribe others (or itself) while being called; one removed during a notification is
// not called afterwards. The signal may be destroyed before its subscriptions.
class ChangeSignal {
public:
    using Observer = std::function<void()>;

    ChangeSignal() : m_state(std::make_shared<State>()) {}
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;

    [[nodiscard]] Subscription subscribe(Observer observer) {
        std::lock_guard lock(m_state->mutex);
        const std::uint64_t token = ++m_state->nextToken;
        m_state->observers.push_back({token, std::make_shared<Observer>(std::move(observer))});
        return Subscription([weak = std::weak_ptr<State>(m_state), token] {
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                std::erase_if(state->observers, [token](const Entry& entry) { return entry.token == token; });
            }
        });
    }

    void notify() const {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(m_state->mutex);
            snapshot = m_state->observers;
        }
        for (const auto& entry : snapshot) {
            if (isSubscribed(entry.token)) {
                (*entry.observer)();
            }
        }
    }

    std::size_t observerCount() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->observers.size();
    }

private:
    struct Entry {
        std::uint64_t token;
        std::shared_ptr<Observer> observer;
    };
    struct State {
        std::mutex mutex;
        std::uint64_t nextToken = 0;  // Guarded by mutex.
        std::vector<Entry> observers; // Guarded by mutex.
    };

    bool isSubscribed(std::uint64_t token) const {
        std::lock_guard lock(m_state->mutex);
        for (const auto& entry : m_state->observers) {
            if (entry.token == token) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<State> m_state;
};

} // namespace platform
