#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dovu {

// The proof-key values of the browser sign-in: URL-safe base64 without padding.
struct DovuPKCECrypto {
    // `byteCount` bytes from the system's cryptographic random source.
    static std::string randomBase64URL(std::size_t byteCount);
    // SHA-256 of the text's UTF-8 bytes.
    static std::string sha256Base64URL(std::string_view text);
    static std::string base64URL(std::string_view bytes);
};

} // namespace dovu
