#include "ViruVor/System/DovuKeychainStore.hpp"

namespace dovu {
namespace {

platform::SecretKey keyOf(std::string_view service, std::string_view account) {
    return platform::SecretKey{std::string(service), std::string(account)};
}

bool isUtf8(std::string_view text) {
    size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++index;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (index + length > text.size()) {
            return false;
        }
        for (size_t offset = 1; offset < length; ++offset) {
            const auto next = static_cast<unsigned char>(text[index + offset]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        index += length;
    }
    return true;
}

} // namespace

DovuKeychainStore::DovuKeychainStore(platform::SecretStore& store) : m_store(store) {}

platform::Result<void> DovuKeychainStore::save(std::string_view secret, std::string_view service,
                                               std::string_view account) const {
    return m_store.store(keyOf(service, account), secret);
}

std::optional<std::string> DovuKeychainStore::load(std::string_view service, std::string_view account) const {
    auto secret = m_store.lookup(keyOf(service, account));
    if (!secret || !secret.value() || !isUtf8(*secret.value())) {
        return std::nullopt;
    }
    return std::move(secret.value());
}

bool DovuKeychainStore::exists(std::string_view service, std::string_view account) const {
    const auto found = m_store.contains(keyOf(service, account));
    return found && found.value();
}

void DovuKeychainStore::remove(std::string_view service, std::string_view account) const {
    [[maybe_unused]] const auto removed = m_store.remove(keyOf(service, account));
}

} // namespace dovu
