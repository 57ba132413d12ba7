#include "Platform/Core/Files/FileUrl.hpp"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool isAllowedInPath(unsigned char character) {
    if (std::isalnum(character)) {
        return true;
    }
    static constexpr std::string_view allowed = "-._~/!$&'()*+,;=:@";
    return allowed.find(static_cast<char>(character)) != std::string_view::npos;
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
            result.push_back(text[index]);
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
    if (!rest.starts_with('/') || rest.find_first_of("?#") != std::string_view::npos) {
        return std::nullopt;
    }
    auto decoded = percentDecoded(rest);
    if (!decoded || decoded->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return std::filesystem::path(*decoded);
}

std::string FileUrl::standardized(std::string_view url) {
    const auto path = toPath(url);
    if (!path) {
        return std::string(url);
    }
    return fromPath(path->lexically_normal());
}

} // namespace platform
