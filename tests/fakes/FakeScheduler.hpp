#pragma once

#include "Platform/Core/Time/Scheduler.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fakes {

// Time that moves only when the test advances it; due tasks run in due order (ties in the order
// they were scheduled), including tasks scheduled by tasks that fall due within the advance.
class FakeScheduler final : public platform::Scheduler {
public:
    explicit FakeScheduler(platform::SystemTime start = platform::SystemTime{std::chrono::hours(24 * 20000)})
        : m_now(start) {}

    platform::SystemTime now() const override { return m_now; }

    platform::Subscription schedule(std::chrono::milliseconds delay, Task task) override {
        auto entry = std::make_shared<Entry>(Entry{m_now + delay, ++m_sequence, std::move(task)});
        m_entries.push_back(entry);
        std::weak_ptr<Entry> weak = entry;
        return platform::Subscription([this, weak] {
            if (auto alive = weak.lock()) {
                alive->cancelled = true;
            }
        });
    }

    void advance(std::chrono::milliseconds by) {
        const auto target = m_now + by;
        while (auto next = nextDue(target)) {
            m_now = std::max(m_now, next->due);
            next->cancelled = true;
            auto task = std::move(next->task);
            std::erase(m_entries, next);
            task();
        }
        m_now = target;
    }

    // Timers still waiting (not run, not cancelled).
    std::size_t pendingCount() const {
        return std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return !entry->cancelled; });
    }
    // The delay until the next waiting timer, if any.
    std::optional<std::chrono::milliseconds> nextDelay() const {
        std::optional<std::chrono::milliseconds> best;
        for (const auto& entry : m_entries) {
            if (!entry->cancelled) {
                const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(entry->due - m_now);
                if (!best || delay < *best) {
                    best = delay;
                }
            }
        }
        return best;
    }

private:
    struct Entry {
        platform::SystemTime due;
        std::uint64_t sequence;
        Task task;
        bool cancelled = false;
    };

    std::shared_ptr<Entry> nextDue(platform::SystemTime target) {
        std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled; });
        std::shared_ptr<Entry> best;
        for (const auto& entry : m_entries) {
            if (entry->due <= target &&
                (!best || entry->due < best->due || (entry->due == best->due && entry->sequence < best->sequence))) {
                best = entry;
            }
        }
        return best;
    }

    platform::SystemTime m_now;
    std::uint64_t m_sequence = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace fakes
