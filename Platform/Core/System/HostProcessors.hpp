#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Processor time since boot summed over all processors, in clock ticks.
struct ProcessorTicks {
    std::uint64_t user = 0;
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
    std::uint64_t nice = 0;

    bool operator==(const ProcessorTicks&) const = default;
};

// How hard the machine has to work to stay cool, standing in for the process thermal state.
enum class ThermalState { nominal, fair, serious, critical };

// Stands in for the host's processor load counters, load average, active processor count and
// thermal state.
class HostProcessors {
public:
    virtual ~HostProcessors() = default;
    // A fresh reading on every call; absent when the counters cannot be read. Callable from any
    // thread.
    virtual std::optional<ProcessorTicks> readTicks() const = 0;
    // Absent when it cannot be read.
    virtual std::optional<double> oneMinuteLoadAverage() const = 0;
    // At least 1.
    virtual int activeProcessorCount() const = 0;
    virtual ThermalState thermalState() const = 0;
};

} // namespace platform
