#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsUIFormatter.hpp"

#include "ViruVor/System/DovuTextTrimming.hpp"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace dovu {

namespace {

std::string printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

bool isNearWhole(double value) {
    return std::fabs(std::round(value) - value) < 0.005;
}

std::optional<std::string> localeFormatted(double value, DovuLanguage language, int minimumFractionDigits,
                                           int maximumFractionDigits) {
    UErrorCode status = U_ZERO_ERROR;
    const auto locale = icu::Locale::forLanguageTag(std::string(language.rawValue()), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    if (U_FAILURE(status) || !formatter) {
        return std::nullopt;
    }
    formatter->setMinimumFractionDigits(minimumFractionDigits);
    formatter->setMaximumFractionDigits(maximumFractionDigits);
    formatter->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    icu::UnicodeString text;
    formatter->format(value, text);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace

std::string DovuCreditsUIFormatter::formatCredits(double value, DovuLanguage language) {
    double amount = std::isfinite(value) ? value : 0;
    if (amount < 0) {
        amount = 0;
    }
    int minimumFractionDigits = 0;
    int maximumFractionDigits = 0;
    if (amount < 100) {
        if (isNearWhole(amount)) {
            maximumFractionDigits = 1;
        } else {
            minimumFractionDigits = 1;
            maximumFractionDigits = 2;
        }
    }
    if (auto text = localeFormatted(amount, language, minimumFractionDigits, maximumFractionDigits)) {
        return *text;
    }
    return printed("%.1f", amount);
}

std::string DovuCreditsUIFormatter::formatBytes(std::int64_t count) {
    if (count <= 0) {
        return {};
    }
    const double gigabytes = static_cast<double>(count) / 1073741824.0;
    if (gigabytes >= 1) {
        return printed("%.1f GB", gigabytes);
    }
    return printed("%.0f MB", static_cast<double>(count) / 1048576.0);
}

DovuLimitInput DovuCreditsUIFormatter::parseLimitInput(std::string_view text) {
    const auto trimmed = DovuTextTrimming::trimmingWhitespaceAndNewlines(text);
    if (trimmed.empty()) {
        return {true, std::nullopt};
    }
    std::string number;
    for (const char c : trimmed) {
        if (c == ' ') {
            continue;
        }
        number.push_back(c == ',' ? '.' : c);
    }
    std::string_view digits = number;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return {false, std::nullopt};
    }
    if (std::isnan(value) || std::isinf(value) || value < 0) {
        return {false, std::nullopt};
    }
    if (value == 0) {
        return {true, std::nullopt};
    }
    return {true, value};
}

std::string DovuCreditsUIFormatter::editableNumberText(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || *value <= 0) {
        return {};
    }
    const double rounded = std::round(*value);
    if (std::fabs(rounded - *value) < 0.005) {
        if (rounded < 9223372036854775807.0) {
            return std::to_string(static_cast<std::int64_t>(rounded));
        }
        return printed("%.0f", rounded);
    }
    return printed("%.2f", *value);
}

} // namespace dovu
