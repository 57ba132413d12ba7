#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Whole-text number parsing in the C locale: an optional sign ("+" or "-"), then the number,
// nothing before or after it.
struct NumberText {
    static std::optional<std::int32_t> int32(std::string_view text);
    // Decimal or exponent notation, also "inf" and "nan".
    static std::optional<double> floatingPoint(std::string_view text);
};

} // namespace platform
