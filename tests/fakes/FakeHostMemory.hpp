#pragma once

#include "Platform/Core/System/HostMemory.hpp"

#include <atomic>
#include <mutex>

namespace testing_support {

// Hands out the figures it was given and counts the readings.
class FakeHostMemory final : public platform::HostMemory {
public:
    platform::HostMemoryFigures read() const override {
        ++m_readings;
        std::lock_guard lock(m_mutex);
        return m_figures;
    }
    void setFigures(platform::HostMemoryFigures figures) {
        std::lock_guard lock(m_mutex);
        m_figures = std::move(figures);
    }
    int readings() const { return m_readings; }

private:
    mutable std::mutex m_mutex;
    platform::HostMemoryFigures m_figures; // Guarded by m_mutex.
    mutable std::atomic<int> m_readings = 0;
};

} // namespace testing_support
