#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

enum class PowerSourceType { internalBattery, uninterruptiblePowerSupply, other };

enum class PowerSourceState { acPower, batteryPower };

// One power source as the power-source information describes it; a value the system does not
// give is absent.
struct PowerSourceDescription {
    PowerSourceType type = PowerSourceType::other;
    std::optional<std::int64_t> currentCapacity;
    std::optional<std::int64_t> maxCapacity;
    std::optional<bool> isCharging;
    std::optional<PowerSourceState> powerSourceState;
    // Minutes; -1 while the time cannot be told yet.
    std::optional<std::int64_t> timeToEmptyMinutes;
    std::optional<std::int64_t> timeToFullChargeMinutes;

    bool operator==(const PowerSourceDescription&) const = default;
};

// Stands in for the power-source information: the machine's batteries and power supplies.
class PowerSources {
public:
    virtual ~PowerSources() = default;
    // The sources in a stable order; absent when the information cannot be read. A fresh reading
    // on every call; callable from any thread.
    virtual std::optional<std::vector<PowerSourceDescription>> read() const = 0;
};

} // namespace platform
