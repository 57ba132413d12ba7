#include "Platform/UI/Windowing/SwayIpcMessage.hpp"

#include <cstring>

namespace platform::ui {
namespace {

constexpr std::string_view magic = "i3-ipc";
constexpr std::size_t headerSize = magic.size() + 2 * sizeof(std::uint32_t);

void appendNumber(std::string& out, std::uint32_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

std::uint32_t numberAt(const std::string& in, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, in.data() + offset, sizeof value);
    return value;
}

} // namespace

std::string SwayIpcMessage::encoded() const {
    std::string out(magic);
    appendNumber(out, std::uint32_t(payload.size()));
    appendNumber(out, type);
    out += payload;
    return out;
}

std::optional<SwayIpcMessage> SwayIpcMessageReader::next() {
    if (m_corrupt || m_buffer.size() < headerSize) {
        return std::nullopt;
    }
    if (std::string_view(m_buffer).substr(0, magic.size()) != magic) {
        m_corrupt = true;
        m_buffer.clear();
        return std::nullopt;
    }
    const std::uint32_t length = numberAt(m_buffer, magic.size());
    if (m_buffer.size() - headerSize < length) {
        return std::nullopt;
    }
    SwayIpcMessage message{numberAt(m_buffer, magic.size() + sizeof(std::uint32_t)),
                           m_buffer.substr(headerSize, length)};
    m_buffer.erase(0, headerSize + length);
    return message;
}

} // namespace platform::ui
