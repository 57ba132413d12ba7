#include "Platform/Core/Network/HttpTransport.hpp"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    const auto sameName = [name](const std::string& candidate) {
        return std::ranges::equal(candidate, name, [](char left, char right) {
            return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
        });
    };
    for (const auto& [key, value] : headers) {
        if (sameName(key)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace platform
