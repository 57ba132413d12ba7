#include "ViruVor/Utilities/DovuBase64.hpp"

#include <array>

namespace dovu {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    const auto position = alphabet.find(c);
    return position == std::string_view::npos ? -1 : int(position);
}

} // namespace

std::string DovuBase64::encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t index = 0; index < bytes.size(); index += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - index);
        std::uint32_t group = 0;
        for (size_t offset = 0; offset < 3; ++offset) {
            group = (group << 8) | (offset < count ? static_cast<unsigned char>(bytes[index + offset]) : 0u);
        }
        for (size_t digit = 0; digit < 4; ++digit) {
            text += digit <= count ? alphabet[(group >> (18 - 6 * digit)) & 0x3f] : '=';
        }
    }
    return text;
}

std::optional<std::string> DovuBase64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t index = 0; index < text.size(); index += 4) {
        const bool last = index + 4 == text.size();
        const size_t padding = last ? (text[index + 3] == '=') + (text[index + 2] == '=') : 0;
        if (padding == 1 && text[index + 2] == '=') {
            return std::nullopt;
        }
        std::uint32_t group = 0;
        for (size_t digit = 0; digit < 4; ++digit) {
            const int value = digit >= 4 - padding ? 0 : valueOf(text[index + digit]);
            if (value < 0) {
                return std::nullopt;
            }
            group = (group << 6) | std::uint32_t(value);
        }
        // Bits below the last byte must be zero, so every byte string has one encoding.
        if ((padding == 1 && (group & 0xff)) || (padding == 2 && (group & 0xffff))) {
            return std::nullopt;
        }
        for (size_t byte = 0; byte < 3 - padding; ++byte) {
            bytes += char((group >> (16 - 8 * byte)) & 0xff);
        }
    }
    return bytes;
}

} // namespace dovu
