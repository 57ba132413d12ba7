#include "Platform/Core/Files/FileUrl.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

// ASCII letters and digits and the path's sub-delimiters, whatever the locale says of other
// bytes; a table, as every byte of every URL of a shelf passes through here.
constexpr std::array<bool, 256> allowedInPath = [] {
    std::array<bool, 256> allowed{};
    for (char character = 'a'; character <= 'z'; ++character) {
        allowed[static_cast<unsigned char>(character)] = true;
        allowed[static_cast<unsigned char>(character - 'a' + 'A')] = true;
    }
    for (char character = '0'; character <= '9'; ++character) {
        allowed[static_cast<unsigned char>(character)] = true;
    }
    for (const char character : std::string_view("-._~/!$&'()*+,;=:@")) {
        allowed[static_cast<unsigned char>(character)] = true;
    }
    return allowed;
}();

// The same without the slash, which ends a segment.
constexpr std::array<bool, 256> plainInPath = [] {
    auto plain = allowedInPath;
    plain['/'] = false;
    return plain;
}();

bool isAllowedInPath(unsigned char character) {
    return allowedInPath[character];
}

int hexValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            const auto escape = std::min(text.find('%', index), text.size());
            result.append(text.substr(index, escape - index));
            index = escape - 1;
            continue;
        }
        if (index + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[index + 1]);
        const int low = hexValue(text[index + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        result.push_back(static_cast<char>(high * 16 + low));
        index += 2;
    }
    return result;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char left, char right) {
               return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
           });
}

} // namespace

std::string FileUrl::fromPath(const std::filesystem::path& path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::string text = path.is_absolute() ? path.string() : std::filesystem::absolute(path).string();
    std::string result = "file://";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (isAllowedInPath(byte)) {
            result.push_back(character);
        } else {
            result.push_back('%');
            result.push_back(digits[byte >> 4]);
            result.push_back(digits[byte & 0x0F]);
        }
    }
    return result;
}

std::optional<std::filesystem::path> FileUrl::toPath(std::string_view url) {
    auto text = toPathText(url);
    if (!text) {
        return std::nullopt;
    }
    return std::filesystem::path(std::move(*text));
}

std::optional<std::string> FileUrl::toPathText(std::string_view url) {
    if (!startsWithIgnoringCase(url, "file:")) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !startsWithIgnoringCase(host, "localhost")) {
            return std::nullopt;
        }
        if (!host.empty() && host.size() != 9) {
            return std::nullopt;
        }
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/') || rest.find('?') != std::string_view::npos ||
        rest.find('#') != std::string_view::npos) {
        return std::nullopt;
    }
    auto decoded = percentDecoded(rest);
    if (!decoded || decoded->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return decoded;
}

bool FileUrl::isStandard(std::string_view url) {
    constexpr std::string_view prefix = "file://";
    if (!url.starts_with(prefix) || url.size() == prefix.size() || url[prefix.size()] != '/') {
        return false;
    }
    const std::string_view path = url.substr(prefix.size());
    if (path.size() == 1) {
        return true;
    }
    static constexpr std::string_view upperHex = "0123456789ABCDEF";
    const auto properSegment = [](std::string_view segment) {
        return !segment.empty() && segment != "." && segment != "..";
    };
    // One pass: each segment must be neither empty, "." nor "..", and each byte written the way
    // fromPath() writes it (escaped exactly when it may not stand, in upper-case hexadecimal).
    std::size_t segmentStart = 1;
    for (std::size_t index = 1; index < path.size(); ++index) {
        const auto byte = static_cast<unsigned char>(path[index]);
        if (plainInPath[byte]) {
            continue;
        }
        if (byte == '/') {
            if (!properSegment(path.substr(segmentStart, index - segmentStart))) {
                return false;
            }
            segmentStart = index + 1;
            continue;
        }
        if (byte != '%' || index + 2 >= path.size() || upperHex.find(path[index + 1]) == std::string_view::npos ||
            upperHex.find(path[index + 2]) == std::string_view::npos) {
            return false;
        }
        const auto escaped = static_cast<unsigned char>(hexValue(path[index + 1]) * 16 + hexValue(path[index + 2]));
        if (escaped == 0 || isAllowedInPath(escaped)) {
            return false;
        }
        index += 2;
    }
    return properSegment(path.substr(segmentStart));
}

std::string FileUrl::standardized(std::string_view url) {
    const auto path = toPath(url);
    if (!path) {
        return std::string(url);
    }
    return fromPath(path->lexically_normal());
}

} // namespace platform
