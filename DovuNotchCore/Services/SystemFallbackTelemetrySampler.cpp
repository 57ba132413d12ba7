#include "DovuNotchCore/Services/SystemFallbackTelemetrySampler.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace notch {
namespace {

constexpr std::int64_t maximumPlausibleMinutes = 5999;

} // namespace

SystemFallbackTelemetrySampler::SystemFallbackTelemetrySampler(const platform::HostProcessors& processors,
                                                               const platform::PowerSources& power)
    : m_processors(processors), m_power(power) {}

NotchFallbackCPUStatus SystemFallbackTelemetrySampler::sampleCPU() {
    const int processorCount = std::max(m_processors.activeProcessorCount(), 1);
    double percent = 0;
    if (const auto ticks = m_processors.readTicks()) {
        percent = cpuPercentSincePrevious(*ticks, processorCount);
    }
    return {percent, m_processors.thermalState(), processorCount};
}

double SystemFallbackTelemetrySampler::cpuPercentSincePrevious(const platform::ProcessorTicks& current,
                                                               int processorCount) {
    std::optional<platform::ProcessorTicks> previous;
    {
        std::lock_guard lock(m_lock);
        previous = std::exchange(m_previousTicks, current);
    }
    if (!previous) {
        const auto load = m_processors.oneMinuteLoadAverage();
        if (!load) {
            return 0;
        }
        // A nearly idle machine still shows a sliver of load.
        return std::clamp(*load / processorCount * 100, 1.0, 100.0);
    }
    // Unsigned arithmetic wraps instead of failing when a counter went backwards.
    const std::uint64_t busy =
        (current.user - previous->user) + (current.system - previous->system) + (current.nice - previous->nice);
    const std::uint64_t total = busy + (current.idle - previous->idle);
    if (total == 0) {
        return 0;
    }
    return static_cast<double>(busy) / static_cast<double>(total) * 100;
}

std::optional<NotchFallbackBatteryStatus> SystemFallbackTelemetrySampler::sampleBattery() const {
    const auto sources = m_power.read();
    if (!sources) {
        return std::nullopt;
    }
    const auto battery = std::find_if(sources->begin(), sources->end(), [](const auto& source) {
        return source.type == platform::PowerSourceType::internalBattery;
    });
    if (battery == sources->end()) {
        return std::nullopt;
    }
    const std::int64_t current = battery->currentCapacity.value_or(0);
    const std::int64_t maximum = battery->maxCapacity ? std::max<std::int64_t>(*battery->maxCapacity, 1) : 100;
    const auto percent = std::llround(static_cast<double>(current) / static_cast<double>(maximum) * 100);
    const bool charging = battery->isCharging.value_or(false);
    const bool pluggedIn = battery->powerSourceState == platform::PowerSourceState::acPower;

    auto minutes = charging ? battery->timeToFullChargeMinutes : battery->timeToEmptyMinutes;
    if (minutes && (*minutes < 1 || *minutes > maximumPlausibleMinutes)) {
        minutes.reset();
    }
    return NotchFallbackBatteryStatus(percent, charging, pluggedIn, minutes);
}

} // namespace notch
