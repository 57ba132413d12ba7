#pragma once

#include "DovuNotchCore/Services/NotchFallbackStatus.hpp"
#include "Platform/Core/System/HostProcessors.hpp"
#include "Platform/Core/System/PowerSources.hpp"

#include <mutex>
#include <optional>

namespace notch {

// CPU and battery samples taken from the machine itself. Each CPU sample measures the load since
// the previous one, however far apart; the first uses the one-minute load average. Callable from
// any thread; the host reads run outside the lock.
class SystemFallbackTelemetrySampler {
public:
    // Both must outlive the sampler.
    SystemFallbackTelemetrySampler(const platform::HostProcessors& processors, const platform::PowerSources& power);

    // 0 % when the counters cannot be read. Never fails.
    NotchFallbackCPUStatus sampleCPU();
    // Absent without an internal battery or when the power-source information cannot be read.
    std::optional<NotchFallbackBatteryStatus> sampleBattery() const;

private:
    double cpuPercentSincePrevious(const platform::ProcessorTicks& current, int processorCount);

    const platform::HostProcessors& m_processors;
    const platform::PowerSources& m_power;
    std::mutex m_lock;
    std::optional<platform::ProcessorTicks> m_previousTicks; // Guarded by m_lock.
};

} // namespace notch
