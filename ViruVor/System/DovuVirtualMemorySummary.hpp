#pragma once

#include "Platform/Core/System/HostMemory.hpp"
#include "ViruVor/System/DovuRAMLiveStatus.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// The machine's own memory, swap and pressure figures as the suite reads them.
struct DovuKernelMemoryFigures {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    // Absent when it cannot be told.
    std::optional<bool> swapEncrypted;
    // "normal", "warning", "critical", or "unknown" when the system gives no pressure figure.
    std::string pressureLevel = "unknown";

    // Used memory is what cannot be handed out without swapping (total minus available); a
    // figure the system does not give reads as 0, a missing pressure figure as "unknown".
    static DovuKernelMemoryFigures from(const platform::HostMemoryFigures& figures);
    // The pressure words from the share of time tasks stalled waiting for memory.
    static std::string pressureLevelOf(const platform::MemoryStall& stall);

    bool operator==(const DovuKernelMemoryFigures&) const = default;
};

// The RAM app's sparse disk images that are mounted, found without the RAM app's help.
struct DovuSparseDiskScan {
    std::int64_t count = 0;
    std::int64_t totalCapacityBytes = 0;
    std::int64_t usedBytes = 0;
    std::vector<std::string> names;

    bool operator==(const DovuSparseDiskScan&) const = default;
};

// One snapshot of the machine's memory as the suite presents it: physical memory, compressed
// memory, swap and pressure, with the RAM app's pools, disks and frozen apps when it runs.
struct DovuVirtualMemorySummary {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    // Known only from the RAM app; 0 otherwise.
    std::int64_t swapFileCount = 0;
    // Absent when it cannot be told (no probe, no swap area, or an area of unknown kind).
    std::optional<bool> swapEncrypted;
    // "normal", "warning", "critical", or "unknown".
    std::string pressureLevel = "unknown";
    // The figures below come from a fresh RAM app record.
    bool isDovuRAMRunning = false;
    std::int64_t activeDiskPoolCount = 0;
    std::int64_t diskPoolVirtualBytes = 0;
    std::int64_t diskPoolActualDiskBytes = 0;
    std::vector<std::string> diskPoolNames;
    std::int64_t mountedSparseDiskCount = 0;
    std::int64_t sparseDiskVirtualBytes = 0;
    std::int64_t sparseDiskActualBytes = 0;
    std::vector<std::string> sparseDiskNames;
    std::int64_t mountedRAMDiskCount = 0;
    std::int64_t ramDiskTotalBytes = 0;
    std::vector<std::string> ramDiskNames;
    std::int64_t frozenAppCount = 0;
    std::vector<std::int32_t> frozenPIDs;
    std::int64_t reclaimedFromFrozenBytes = 0;

    // The kernel's figures with the RAM app's fresh record laid over them.
    static DovuVirtualMemorySummary merging(const DovuKernelMemoryFigures& kernel, const DovuRAMLiveStatus& record);
    // The kernel's figures and the sparse disks found on disk, without the RAM app.
    static DovuVirtualMemorySummary withoutRAMApp(const DovuKernelMemoryFigures& kernel,
                                                  const DovuSparseDiskScan& sparseDisks);

    bool isSwapActive() const;
    bool isDovuRAMVirtualExpansionActive() const;
    bool isAnyVirtualMemoryActive() const;
    double physicalUsedPercent() const;
    double swapUsedPercent() const;
    std::int64_t totalDovuRAMVirtualCapacityBytes() const;
    std::int64_t totalVirtualAllocatedBytes() const;
    std::int64_t totalVirtualUsedBytes() const;
    double virtualUsedPercent() const;
    std::int64_t totalEffectiveMemoryCapacityBytes() const;
    std::int64_t totalEffectiveUsedBytes() const;
    // "<used> / <allocated>" in byte texts; "0 B" with nothing allocated.
    std::string virtualSpaceUsageText() const;
    // "2.5G", "150G", "300M"; the capacity when nothing is used; "0G" with nothing at all.
    std::string compactVirtualUsedToken() const;
    // "Pool 8.00 GB + Swap 1.20 GB"; empty when nothing is active.
    std::string compactBadgeText() const;

    bool operator==(const DovuVirtualMemorySummary&) const = default;
};

} // namespace dovu
