#pragma once

#include "Platform/Core/System/HostProcessors.hpp"

#include <cstdint>
#include <optional>

namespace notch {

// The machine's own processor figures for the suite tab when no monitor app reports.
struct NotchFallbackCPUStatus {
    // Busy share of all processors, 0 to 100.
    double cpuPercent = 0;
    platform::ThermalState thermalState = platform::ThermalState::nominal;
    // At least 1.
    std::int64_t activeCoreCount = 1;

    NotchFallbackCPUStatus() = default;
    // Keeps the percentage in 0...100 (not a number gives 0) and the count at 1 or more.
    NotchFallbackCPUStatus(double cpuPercent, platform::ThermalState thermalState, std::int64_t activeCoreCount);

    bool operator==(const NotchFallbackCPUStatus&) const = default;
};

// The internal battery's figures for the suite tab when no battery app reports.
struct NotchFallbackBatteryStatus {
    // Charge, 0 to 100.
    std::int64_t percent = 0;
    bool isCharging = false;
    // Running on the power adapter.
    bool isPluggedIn = false;
    // To full while charging, to empty otherwise; absent when unknown.
    std::optional<std::int64_t> timeRemainingMinutes;

    NotchFallbackBatteryStatus() = default;
    // Keeps the percentage in 0...100.
    NotchFallbackBatteryStatus(std::int64_t percent, bool isCharging, bool isPluggedIn,
                               std::optional<std::int64_t> timeRemainingMinutes);

    bool operator==(const NotchFallbackBatteryStatus&) const = default;
};

} // namespace notch
