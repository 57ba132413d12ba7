#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// Standard base64 with padding: how byte values are kept in the JSON user defaults.
struct DovuBase64 {
    static std::string encode(std::string_view bytes);
    // nullopt for text that is not canonical padded base64.
    static std::optional<std::string> decode(std::string_view text);
};

} // namespace dovu
