#include "ViruVor/System/DovuVirtualMemorySummary.hpp"

#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace dovu {
namespace {

// Shares of the last ten seconds spent stalled on memory, in percent. Some stall is normal
// under load; full stalls mean every runnable task waited.
constexpr double criticalSomePercent = 40;
constexpr double criticalFullPercent = 10;
constexpr double warningSomePercent = 10;
constexpr double warningFullPercent = 2;

double percentOf(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return 0;
    }
    return std::clamp(static_cast<double>(part) / static_cast<double>(whole) * 100, 0.0, 100.0);
}

// Fixed decimals with a point whatever the locale, then the unit letter.
std::string fixed(double value, int decimals, char unit) {
    std::array<char, 32> buffer{};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value, std::chars_format::fixed, decimals).ptr;
    *end = unit;
    return std::string(buffer.data(), end + 1);
}

} // namespace

DovuKernelMemoryFigures DovuKernelMemoryFigures::from(const platform::HostMemoryFigures& figures) {
    DovuKernelMemoryFigures kernel;
    kernel.physicalTotalBytes = std::max<std::int64_t>(figures.physicalTotalBytes.value_or(0), 0);
    if (figures.physicalTotalBytes && figures.physicalAvailableBytes) {
        kernel.physicalUsedBytes = std::clamp<std::int64_t>(
            *figures.physicalTotalBytes - *figures.physicalAvailableBytes, 0, kernel.physicalTotalBytes);
    }
    kernel.compressedBytes = std::max<std::int64_t>(figures.compressedBytes.value_or(0), 0);
    kernel.swapTotalBytes = std::max<std::int64_t>(figures.swapTotalBytes.value_or(0), 0);
    if (figures.swapTotalBytes && figures.swapFreeBytes) {
        kernel.swapUsedBytes = std::max<std::int64_t>(*figures.swapTotalBytes - *figures.swapFreeBytes, 0);
    }
    kernel.swapEncrypted = figures.swapEncrypted;
    kernel.pressureLevel = figures.stall ? pressureLevelOf(*figures.stall) : "unknown";
    return kernel;
}

std::string DovuKernelMemoryFigures::pressureLevelOf(const platform::MemoryStall& stall) {
    if (stall.someAvg10Percent >= criticalSomePercent || stall.fullAvg10Percent >= criticalFullPercent) {
        return "critical";
    }
    if (stall.someAvg10Percent >= warningSomePercent || stall.fullAvg10Percent >= warningFullPercent) {
        return "warning";
    }
    return "normal";
}

DovuVirtualMemorySummary DovuVirtualMemorySummary::merging(const DovuKernelMemoryFigures& kernel,
                                                           const DovuRAMLiveStatus& record) {
    DovuVirtualMemorySummary summary;
    summary.physicalTotalBytes = record.physicalTotalBytes > 0 ? record.physicalTotalBytes : kernel.physicalTotalBytes;
    summary.physicalUsedBytes = record.physicalUsedBytes > 0 ? record.physicalUsedBytes : kernel.physicalUsedBytes;
    summary.compressedBytes = record.compressedBytes > 0 ? record.compressedBytes : kernel.compressedBytes;
    summary.swapTotalBytes = std::max(record.swapTotalBytes, kernel.swapTotalBytes);
    summary.swapUsedBytes = std::max(record.swapUsedBytes, kernel.swapUsedBytes);
    summary.swapFileCount = record.swapFileCount;
    summary.swapEncrypted = record.swapEncrypted;
    summary.pressureLevel = record.pressureLevel;
    summary.isDovuRAMRunning = true;
    summary.activeDiskPoolCount = record.activeDiskPoolCount;
    summary.diskPoolVirtualBytes = record.diskPoolVirtualBytes;
    summary.diskPoolActualDiskBytes = record.diskPoolActualDiskBytes;
    summary.diskPoolNames = record.diskPoolNames;
    summary.mountedSparseDiskCount = record.mountedSparseDiskCount;
    summary.sparseDiskVirtualBytes = record.sparseDiskVirtualBytes;
    summary.sparseDiskActualBytes = record.sparseDiskActualBytes;
    summary.sparseDiskNames = record.sparseDiskNames;
    summary.mountedRAMDiskCount = record.mountedRAMDiskCount;
    summary.ramDiskTotalBytes = record.ramDiskTotalBytes;
    summary.ramDiskNames = record.ramDiskNames;
    summary.frozenAppCount = record.frozenAppCount;
    summary.frozenPIDs = record.frozenPIDs;
    summary.reclaimedFromFrozenBytes = record.reclaimedFromFrozenBytes;
    return summary;
}

DovuVirtualMemorySummary DovuVirtualMemorySummary::withoutRAMApp(const DovuKernelMemoryFigures& kernel,
                                                                 const DovuSparseDiskScan& sparseDisks) {
    DovuVirtualMemorySummary summary;
    summary.physicalTotalBytes = kernel.physicalTotalBytes;
    summary.physicalUsedBytes = kernel.physicalUsedBytes;
    summary.compressedBytes = kernel.compressedBytes;
    summary.swapTotalBytes = kernel.swapTotalBytes;
    summary.swapUsedBytes = kernel.swapUsedBytes;
    summary.swapEncrypted = kernel.swapEncrypted;
    summary.pressureLevel = kernel.pressureLevel;
    summary.mountedSparseDiskCount = sparseDisks.count;
    summary.sparseDiskVirtualBytes = sparseDisks.totalCapacityBytes;
    summary.sparseDiskActualBytes = sparseDisks.usedBytes;
    summary.sparseDiskNames = sparseDisks.names;
    return summary;
}

bool DovuVirtualMemorySummary::isSwapActive() const {
    return swapUsedBytes > 0 || swapTotalBytes > 0;
}

bool DovuVirtualMemorySummary::isDovuRAMVirtualExpansionActive() const {
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

bool DovuVirtualMemorySummary::isAnyVirtualMemoryActive() const {
    return isDovuRAMVirtualExpansionActive() || swapUsedBytes > 0;
}

double DovuVirtualMemorySummary::physicalUsedPercent() const {
    return percentOf(physicalUsedBytes, physicalTotalBytes);
}

double DovuVirtualMemorySummary::swapUsedPercent() const {
    return percentOf(swapUsedBytes, swapTotalBytes);
}

std::int64_t DovuVirtualMemorySummary::totalDovuRAMVirtualCapacityBytes() const {
    return diskPoolVirtualBytes + sparseDiskVirtualBytes + ramDiskTotalBytes;
}

std::int64_t DovuVirtualMemorySummary::totalVirtualAllocatedBytes() const {
    return totalDovuRAMVirtualCapacityBytes() + std::max(swapTotalBytes, swapUsedBytes);
}

std::int64_t DovuVirtualMemorySummary::totalVirtualUsedBytes() const {
    // A RAM disk counts as wholly used.
    return swapUsedBytes + diskPoolActualDiskBytes + sparseDiskActualBytes + ramDiskTotalBytes;
}

double DovuVirtualMemorySummary::virtualUsedPercent() const {
    return percentOf(totalVirtualUsedBytes(), totalVirtualAllocatedBytes());
}

std::int64_t DovuVirtualMemorySummary::totalEffectiveMemoryCapacityBytes() const {
    return physicalTotalBytes + totalVirtualAllocatedBytes();
}

std::int64_t DovuVirtualMemorySummary::totalEffectiveUsedBytes() const {
    return physicalUsedBytes + totalVirtualUsedBytes();
}

std::string DovuVirtualMemorySummary::virtualSpaceUsageText() const {
    if (totalVirtualAllocatedBytes() < 1) {
        return "0 B";
    }
    return DovuByteFormatter::format(totalVirtualUsedBytes()) + " / " +
           DovuByteFormatter::format(totalVirtualAllocatedBytes());
}

std::string DovuVirtualMemorySummary::compactBadgeText() const {
    std::vector<std::string> parts;
    if (activeDiskPoolCount >= 1) {
        parts.push_back("Pool " + DovuByteFormatter::format(diskPoolVirtualBytes));
    }
    if (mountedSparseDiskCount > 0) {
        parts.push_back("vDisk " + DovuByteFormatter::format(sparseDiskVirtualBytes));
    }
    if (mountedRAMDiskCount > 0) {
        parts.push_back("RAMDisk " + DovuByteFormatter::format(ramDiskTotalBytes));
    }
    if (swapUsedBytes >= 1) {
        parts.push_back("Swap " + DovuByteFormatter::format(swapUsedBytes));
    } else if (parts.empty() && swapTotalBytes >= 1) {
        parts.push_back("Swap 0 B / " + DovuByteFormatter::format(swapTotalBytes));
    }
    std::string text;
    for (const auto& part : parts) {
        text += text.empty() ? part : " + " + part;
    }
    return text;
}

std::string DovuVirtualMemorySummary::compactVirtualUsedToken() const {
    constexpr double giga = 1e9;
    constexpr double mega = 1e6;
    const std::int64_t used = totalVirtualUsedBytes();
    if (used > 0) {
        const double gigabytes = static_cast<double>(used) / giga;
        if (gigabytes >= 100) {
            return fixed(gigabytes, 0, 'G');
        }
        if (gigabytes >= 1) {
            return fixed(gigabytes, 1, 'G');
        }
        return fixed(static_cast<double>(used) / mega, 0, 'M');
    }
    const std::int64_t capacity = totalVirtualAllocatedBytes();
    if (capacity < 1) {
        return "0G";
    }
    const double gigabytes = static_cast<double>(capacity) / giga;
    return fixed(gigabytes, gigabytes >= 10 ? 0 : 1, 'G');
}

} // namespace dovu
