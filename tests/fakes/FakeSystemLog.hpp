#pragma once

#include "Platform/Core/Logging/SystemLog.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace fakes {

// Keeps what would have gone to the system log.
class FakeSystemLog final : public platform::SystemLog {
public:
    struct Line {
        platform::SystemLogPriority priority;
        std::string subsystem;
        std::string category;
        std::string text;
    };

    void write(platform::SystemLogPriority priority, std::string_view subsystem, std::string_view category,
               std::string_view text) override {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({priority, std::string(subsystem), std::string(category), std::string(text)});
    }

    std::vector<Line> lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

} // namespace fakes
