#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Share of the last ten seconds in which tasks waited for memory, in percent: "some" while at
// least one task waited, "full" while every runnable task did.
struct MemoryStall {
    double someAvg10Percent = 0;
    double fullAvg10Percent = 0;

    bool operator==(const MemoryStall&) const = default;
};

// The machine's own memory figures; a figure the system does not give is absent.
struct HostMemoryFigures {
    std::optional<std::int64_t> physicalTotalBytes;
    // Memory that can be handed out without swapping (free plus reclaimable caches).
    std::optional<std::int64_t> physicalAvailableBytes;
    // Memory held in compressed form in RAM.
    std::optional<std::int64_t> compressedBytes;
    std::optional<std::int64_t> swapTotalBytes;
    std::optional<std::int64_t> swapFreeBytes;
    // Absent when there is no swap area or when it cannot be told.
    std::optional<bool> swapEncrypted;
    std::optional<MemoryStall> stall;

    bool operator==(const HostMemoryFigures&) const = default;
};

// Stands in for the host's virtual-memory statistics, swap usage and memory-pressure values.
class HostMemory {
public:
    virtual ~HostMemory() = default;
    // A fresh reading on every call; blocks for a few small file reads. Callable from any thread.
    virtual HostMemoryFigures read() const = 0;
};

} // namespace platform
