#include "Platform/Core/Text/NumberText.hpp"

#include <charconv>

namespace platform {
namespace {

// from_chars takes "-" but not "+"; a "+" may stand before a number that has no sign of its own.
std::optional<std::string_view> withoutPlus(std::string_view text) {
    if (!text.starts_with('+')) {
        return text;
    }
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) {
        return std::nullopt;
    }
    return text;
}

template <typename Number>
std::optional<Number> parseWhole(std::string_view text) {
    const auto digits = withoutPlus(text);
    if (!digits || digits->empty()) {
        return std::nullopt;
    }
    Number value{};
    const auto [end, error] = std::from_chars(digits->data(), digits->data() + digits->size(), value);
    if (error != std::errc() || end != digits->data() + digits->size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> NumberText::int32(std::string_view text) {
    return parseWhole<std::int32_t>(text);
}

std::optional<double> NumberText::floatingPoint(std::string_view text) {
    return parseWhole<double>(text);
}

} // namespace platform
