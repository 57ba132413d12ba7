#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dovu {

// Short display texts for sizes, durations and rates, with a point as the decimal separator
// and no grouping whatever the process locale; and a guard for CSV fields.
struct DovuByteFormatter {
    // Decimal units chosen from the exact count: "999 B", "1.5 KB", "1000.0 KB", "1.00 TB".
    static std::string format(std::int64_t bytes);
    // "mm:ss" below an hour, then "h:mm:ss" (hours not wrapped). Negative, not-a-number and
    // infinite inputs show as "00:00"; huge ones are capped.
    static std::string formatDuration(double seconds);
    // "999 B/s", "1.5 KB/s", "2.5 MB/s", "3.00 GB/s"; negative or non-finite rates show as 0 B/s.
    static std::string formatRate(double bytesPerSecond);
    // (original - optimized) / original * 100; 0 when original is 0 or less.
    static double savingsPercent(std::int64_t original, std::int64_t optimized);
    // Quoted, quotes doubled, and an apostrophe in front of a leading =, +, -, @, tab or
    // carriage return so that a spreadsheet does not run the field as a formula.
    static std::string csvSafeField(std::string_view field);
};

} // namespace dovu
