#pragma once

#include "Platform/Core/Logging/SystemLog.hpp"

namespace platform {

// syslog(3): the journal picks the lines up on a systemd machine. A machine without a log
// daemon drops them, as the platform's log drops levels that are not enabled.
class SyslogSystemLog final : public SystemLog {
public:
    void write(SystemLogPriority priority, std::string_view subsystem, std::string_view category,
               std::string_view text) override;
};

} // namespace platform
