#pragma once

#include <string_view>

namespace platform {

enum class SystemLogPriority { debug, info, error };

// The system's own log, which an app's log lines are mirrored to; stands in for the
// platform's unified log.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    // `subsystem` names the app ("com.ruvazevu.<app>"), `category` the logger's own area.
    virtual void write(SystemLogPriority priority, std::string_view subsystem, std::string_view category,
                       std::string_view text) = 0;
};

} // namespace platform
