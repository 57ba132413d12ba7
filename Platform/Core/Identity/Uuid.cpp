#include "Platform/Core/Identity/Uuid.hpp"

#include <cstdlib>
#include <sys/random.h>

namespace platform {
namespace {

constexpr std::array<std::size_t, 4> hyphenPositions{8, 13, 18, 23};

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

Uuid Uuid::random() {
    Bytes bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const auto read = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (read <= 0) {
            std::abort(); // The kernel's random source does not fail once the system has booted.
        }
        filled += static_cast<std::size_t>(read);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    Bytes bytes{};
    std::size_t byte = 0;
    for (std::size_t index = 0; index < text.size();) {
        if (index == hyphenPositions[0] || index == hyphenPositions[1] || index == hyphenPositions[2] ||
            index == hyphenPositions[3]) {
            if (text[index] != '-') {
                return std::nullopt;
            }
            ++index;
            continue;
        }
        const int high = hexValue(text[index]);
        const int low = hexValue(text[index + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        index += 2;
    }
    return Uuid(bytes);
}

std::string Uuid::string() const {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < m_bytes.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text.push_back('-');
        }
        text.push_back(hex[m_bytes[index] >> 4]);
        text.push_back(hex[m_bytes[index] & 0x0F]);
    }
    return text;
}

} // namespace platform
