#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <charconv>
#include <cmath>

namespace dovu {
namespace {

// std::to_chars never looks at the locale, unlike printf's "%.1f".
std::string fixed(double value, int decimals) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// Halves away from zero; only for finite values within the 64-bit range.
std::int64_t roundedWhole(double value) {
    return static_cast<std::int64_t>(std::round(value));
}

std::string twoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string DovuByteFormatter::format(std::int64_t bytes) {
    const std::int64_t count = bytes < 0 ? 0 : bytes;
    const auto value = static_cast<double>(count);
    if (count < 1000) {
        return std::to_string(count) + " B";
    }
    if (count < 1'000'000) {
        return fixed(value / 1e3, 1) + " KB";
    }
    if (count < 1'000'000'000) {
        return fixed(value / 1e6, 1) + " MB";
    }
    if (count < 1'000'000'000'000) {
        return fixed(value / 1e9, 2) + " GB";
    }
    return fixed(value / 1e12, 2) + " TB";
}

std::string DovuByteFormatter::formatDuration(double seconds) {
    // Capped well inside the 64-bit range so the rounding below stays defined.
    constexpr double largest = 1e15;
    const double bounded = std::isfinite(seconds) ? std::min(std::max(seconds, 0.0), largest) : 0.0;
    const std::int64_t total = std::max<std::int64_t>(roundedWhole(bounded), 0);
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total % 3600 / 60;
    const std::int64_t rest = total % 60;
    if (total < 3600) {
        return twoDigits(minutes) + ":" + twoDigits(rest);
    }
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
}

std::string DovuByteFormatter::formatRate(double bytesPerSecond) {
    const double rate = std::isfinite(bytesPerSecond) && bytesPerSecond > 0 ? bytesPerSecond : 0.0;
    if (rate < 1e3) {
        return std::to_string(roundedWhole(rate)) + " B/s";
    }
    if (rate < 1e6) {
        return fixed(rate / 1e3, 1) + " KB/s";
    }
    if (rate < 1e9) {
        return fixed(rate / 1e6, 1) + " MB/s";
    }
    return fixed(rate / 1e9, 2) + " GB/s";
}

double DovuByteFormatter::savingsPercent(std::int64_t original, std::int64_t optimized) {
    if (original <= 0) {
        return 0;
    }
    std::int64_t saved = 0;
    if (__builtin_sub_overflow(original, optimized, &saved)) {
        // Beyond the 64-bit range the difference is taken in double precision.
        return (static_cast<double>(original) - static_cast<double>(optimized)) / static_cast<double>(original) * 100.0;
    }
    return static_cast<double>(saved) / static_cast<double>(original) * 100.0;
}

std::string DovuByteFormatter::csvSafeField(std::string_view field) {
    std::string result = "\"";
    if (!field.empty()) {
        const char first = field.front();
        if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r') {
            result += '\'';
        }
    }
    for (char character : field) {
        result += character;
        if (character == '"') {
            result += '"';
        }
    }
    result += '"';
    return result;
}

} // namespace dovu
