#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "ViruVor/System/DovuLogEntry.hpp"
#include "ViruVor/System/DovuReleaseLogRecord.hpp"

#include <vector>

namespace dovu {

// What one placement of the version-and-logs viewer keeps while it is shown. Main thread only.
struct DovuVersionLogsViewState {
    DovuLogLevel selectedMinLevel = DovuLogLevel::debug;
    // Newest first.
    std::vector<DovuLogEntry> entries;
    std::vector<DovuReleaseLogRecord> releases;
    // Set by the first copy; nothing sets it back.
    bool copiedToast = false;

    platform::ChangeSignal changed;
};

} // namespace dovu
