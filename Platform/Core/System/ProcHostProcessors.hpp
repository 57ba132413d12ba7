#pragma once

#include "Platform/Core/System/HostProcessors.hpp"

#include <filesystem>

namespace platform {

// Reads /proc/stat and /proc/loadavg, the online processors from /sys/devices/system/cpu/online
// and the thermal state from the thermal zones' trip points under /sys/class/thermal. Both
// roots can be moved for tests.
class ProcHostProcessors final : public HostProcessors {
public:
    explicit ProcHostProcessors(std::filesystem::path procRoot = "/proc", std::filesystem::path sysRoot = "/sys");

    std::optional<ProcessorTicks> readTicks() const override;
    std::optional<double> oneMinuteLoadAverage() const override;
    int activeProcessorCount() const override;
    ThermalState thermalState() const override;

private:
    std::filesystem::path m_procRoot;
    std::filesystem::path m_sysRoot;
};

} // namespace platform
