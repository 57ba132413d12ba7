#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace notch {

// Enumerations whose values cross a file, a process or a URL carry their case name as a raw
// value. Each one specialises RawValues with its names in declaration order.
template <typename Enum>
struct RawValues;

template <typename Enum>
constexpr std::string_view rawValue(Enum value) {
    return RawValues<Enum>::names[static_cast<std::size_t>(value)];
}

// The case whose raw value is exactly `text` (case-sensitive), or none.
template <typename Enum>
constexpr std::optional<Enum> fromRawValue(std::string_view text) {
    const auto& names = RawValues<Enum>::names;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] == text) {
            return static_cast<Enum>(index);
        }
    }
    return std::nullopt;
}

// Every case in declaration order.
template <typename Enum>
constexpr auto allCases() {
    constexpr std::size_t count = RawValues<Enum>::names.size();
    std::array<Enum, count> cases{};
    for (std::size_t index = 0; index < count; ++index) {
        cases[index] = static_cast<Enum>(index);
    }
    return cases;
}

} // namespace notch
