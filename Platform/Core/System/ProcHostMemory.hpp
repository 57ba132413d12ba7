#pragma once

#include "Platform/Core/System/HostMemory.hpp"

#include <filesystem>

namespace platform {

// Reads /proc/meminfo, /proc/pressure/memory and /proc/swaps; whether a swap area is encrypted
// comes from the device-mapper names under /sys. Both roots can be moved for tests.
class ProcHostMemory final : public HostMemory {
public:
    explicit ProcHostMemory(std::filesystem::path procRoot = "/proc", std::filesystem::path sysRoot = "/sys");

    HostMemoryFigures read() const override;

private:
    std::optional<bool> swapEncrypted() const;
    std::optional<bool> isBlockDeviceEncrypted(unsigned major, unsigned minor, int depth) const;

    std::filesystem::path m_procRoot;
    std::filesystem::path m_sysRoot;
};

} // namespace platform
