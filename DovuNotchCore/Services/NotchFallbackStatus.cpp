#include "DovuNotchCore/Services/NotchFallbackStatus.hpp"

#include <algorithm>
#include <cmath>

namespace notch {

NotchFallbackCPUStatus::NotchFallbackCPUStatus(double cpuPercent, platform::ThermalState thermalState,
                                               std::int64_t activeCoreCount)
    : cpuPercent(std::isnan(cpuPercent) ? 0 : std::clamp(cpuPercent, 0.0, 100.0)), thermalState(thermalState),
      activeCoreCount(std::max<std::int64_t>(activeCoreCount, 1)) {}

NotchFallbackBatteryStatus::NotchFallbackBatteryStatus(std::int64_t percent, bool isCharging, bool isPluggedIn,
                                                       std::optional<std::int64_t> timeRemainingMinutes)
    : percent(std::clamp<std::int64_t>(percent, 0, 100)), isCharging(isCharging), isPluggedIn(isPluggedIn),
      timeRemainingMinutes(timeRemainingMinutes) {}

} // namespace notch
