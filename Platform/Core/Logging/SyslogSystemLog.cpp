#include "Platform/Core/Logging/SyslogSystemLog.hpp"

#include <string>
#include <syslog.h>

namespace platform {

void SyslogSystemLog::write(SystemLogPriority priority, std::string_view subsystem, std::string_view category,
                            std::string_view text) {
    const int level = priority == SystemLogPriority::debug  ? LOG_DEBUG
                      : priority == SystemLogPriority::info ? LOG_INFO
                                                            : LOG_ERR;
    const std::string line = std::string(subsystem) + "(" + std::string(category) + "): " + std::string(text);
    ::syslog(LOG_USER | level, "%s", line.c_str());
}

} // namespace platform
