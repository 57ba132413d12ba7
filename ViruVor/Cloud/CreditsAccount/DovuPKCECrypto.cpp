#include "ViruVor/Cloud/CreditsAccount/DovuPKCECrypto.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <random>
#include <vector>

namespace dovu {

std::string DovuPKCECrypto::base64URL(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string result;
    result.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 2 < bytes.size(); index += 3) {
        const auto a = static_cast<unsigned char>(bytes[index]);
        const auto b = static_cast<unsigned char>(bytes[index + 1]);
        const auto c = static_cast<unsigned char>(bytes[index + 2]);
        result += alphabet[a >> 2];
        result += alphabet[((a & 0x03) << 4) | (b >> 4)];
        result += alphabet[((b & 0x0F) << 2) | (c >> 6)];
        result += alphabet[c & 0x3F];
    }
    if (const auto left = bytes.size() - index; left > 0) {
        const auto a = static_cast<unsigned char>(bytes[index]);
        const auto b = left > 1 ? static_cast<unsigned char>(bytes[index + 1]) : 0;
        result += alphabet[a >> 2];
        result += alphabet[((a & 0x03) << 4) | (b >> 4)];
        if (left > 1) {
            result += alphabet[(b & 0x0F) << 2];
        }
    }
    return result;
}

std::string DovuPKCECrypto::randomBase64URL(std::size_t byteCount) {
    std::vector<unsigned char> bytes(byteCount);
    if (byteCount > 0 && RAND_bytes(bytes.data(), static_cast<int>(byteCount)) != 1) {
        std::random_device device;
        for (auto& byte : bytes) {
            byte = static_cast<unsigned char>(device() & 0xFF);
        }
    }
    return base64URL(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string DovuPKCECrypto::sha256Base64URL(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return base64URL(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

} // namespace dovu
