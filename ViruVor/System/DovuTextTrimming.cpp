#include "ViruVor/System/DovuTextTrimming.hpp"

#include <cstdint>

namespace dovu {
namespace {

constexpr char32_t malformed = 0xFFFD;

struct CodePoint {
    char32_t value;
    std::size_t length;
};

// The code point that starts at `position`; a malformed byte counts as U+FFFD, one byte long.
CodePoint codePointAt(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || position + length > text.size()) {
        return {malformed, 1};
    }
    char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[position + index]);
        if ((next & 0xC0) != 0x80) {
            return {malformed, 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

// The start of the code point that ends just before `end`.
std::size_t previousStart(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return codePointAt(text, start).length == end - start ? start : end - 1;
}

bool isLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhitespace(char32_t c) {
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

template <typename Predicate>
std::string_view trimming(std::string_view text, Predicate drop) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto next = codePointAt(text, start);
        if (!drop(next.value)) {
            break;
        }
        start += next.length;
    }
    std::size_t end = text.size();
    while (end > start) {
        const auto previous = previousStart(text, end);
        if (!drop(codePointAt(text, previous).value)) {
            break;
        }
        end = previous;
    }
    return text.substr(start, end - start);
}

} // namespace

std::string_view DovuTextTrimming::trimmingWhitespaceAndNewlines(std::string_view text) {
    return trimming(text, [](char32_t c) { return isWhitespace(c) || isLineBreak(c); });
}

std::string_view DovuTextTrimming::trimmingWhitespace(std::string_view text) {
    return trimming(text, isWhitespace);
}

std::vector<std::string_view> DovuTextTrimming::splittingLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t lineStart = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const auto next = codePointAt(text, position);
        if (isLineBreak(next.value)) {
            if (position > lineStart) {
                lines.push_back(text.substr(lineStart, position - lineStart));
            }
            lineStart = position + next.length;
        }
        position += next.length;
    }
    if (text.size() > lineStart) {
        lines.push_back(text.substr(lineStart));
    }
    return lines;
}

} // namespace dovu
