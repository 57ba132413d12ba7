#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// Ordered from the least to the most severe.
enum class DovuLogLevel { debug, info, warn, error };

// "debug", "info", "warn", "error": the level's form in the log files.
std::string_view rawValue(DovuLogLevel level);
// Exact and case-sensitive.
std::optional<DovuLogLevel> logLevelFromRawValue(std::string_view text);
// "DEBUG", "INFO", "WARN", "ERROR".
std::string label(DovuLogLevel level);
const std::array<DovuLogLevel, 4>& allLogLevels();

// One line of an app's log file.
struct DovuLogEntry {
    std::string id;
    // UTC with milliseconds: "2025-03-01T08:30:00.123Z".
    std::string timestamp;
    DovuLogLevel level = DovuLogLevel::info;
    std::string category;
    // Already stripped of likely secrets.
    std::string message;
    std::string version;
    std::string build;

    // One compact JSON object with sorted keys and "/" escaped, without a line feed.
    std::string jsonLine() const;
    // All seven keys with string values and a known level; other keys are ignored.
    static std::optional<DovuLogEntry> fromJsonLine(std::string_view line);

    bool operator==(const DovuLogEntry&) const = default;
};

} // namespace dovu
