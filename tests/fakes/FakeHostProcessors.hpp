#pragma once

#include "Platform/Core/System/HostProcessors.hpp"

#include <mutex>

namespace testing_support {

// Hands out the figures it was given; ticks can be advanced between readings.
class FakeHostProcessors final : public platform::HostProcessors {
public:
    std::optional<platform::ProcessorTicks> readTicks() const override {
        std::lock_guard lock(m_mutex);
        return m_ticks;
    }
    std::optional<double> oneMinuteLoadAverage() const override {
        std::lock_guard lock(m_mutex);
        return m_loadAverage;
    }
    int activeProcessorCount() const override {
        std::lock_guard lock(m_mutex);
        return m_processorCount;
    }
    platform::ThermalState thermalState() const override {
        std::lock_guard lock(m_mutex);
        return m_thermalState;
    }

    void setTicks(std::optional<platform::ProcessorTicks> ticks) {
        std::lock_guard lock(m_mutex);
        m_ticks = ticks;
    }
    void setLoadAverage(std::optional<double> load) {
        std::lock_guard lock(m_mutex);
        m_loadAverage = load;
    }
    void setProcessorCount(int count) {
        std::lock_guard lock(m_mutex);
        m_processorCount = count;
    }
    void setThermalState(platform::ThermalState state) {
        std::lock_guard lock(m_mutex);
        m_thermalState = state;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<platform::ProcessorTicks> m_ticks;                         // Guarded by m_mutex.
    std::optional<double> m_loadAverage;                                     // Guarded by m_mutex.
    int m_processorCount = 1;                                                // Guarded by m_mutex.
    platform::ThermalState m_thermalState = platform::ThermalState::nominal; // Guarded by m_mutex.
};

} // namespace testing_support
