#pragma once

#include "Platform/Core/System/PowerSources.hpp"

#include <mutex>

namespace testing_support {

// Hands out the sources it was given; none at all until told otherwise.
class FakePowerSources final : public platform::PowerSources {
public:
    std::optional<std::vector<platform::PowerSourceDescription>> read() const override {
        std::lock_guard lock(m_mutex);
        return m_sources;
    }
    void setSources(std::optional<std::vector<platform::PowerSourceDescription>> sources) {
        std::lock_guard lock(m_mutex);
        m_sources = std::move(sources);
    }

private:
    mutable std::mutex m_mutex;
    std::optional<std::vector<platform::PowerSourceDescription>> m_sources; // Guarded by m_mutex.
};

} // namespace testing_support
