#pragma once

#include "Platform/Core/System/ProcessLiveness.hpp"

#include <mutex>
#include <set>

namespace testing_support {

// Only the identifiers it was told about are alive.
class FakeProcessLiveness final : public platform::ProcessLiveness {
public:
    FakeProcessLiveness() = default;
    explicit FakeProcessLiveness(std::set<std::int32_t> alive) : m_alive(std::move(alive)) {}

    bool isAlive(std::int32_t pid) const override {
        std::lock_guard lock(m_mutex);
        return pid > 0 && m_alive.contains(pid);
    }
    void setAlive(std::int32_t pid, bool alive) {
        std::lock_guard lock(m_mutex);
        if (alive) {
            m_alive.insert(pid);
        } else {
            m_alive.erase(pid);
        }
    }

private:
    mutable std::mutex m_mutex;
    std::set<std::int32_t> m_alive; // Guarded by m_mutex.
};

} // namespace testing_support
