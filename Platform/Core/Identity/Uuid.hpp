#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A 128-bit identifier written as 36 hexadecimal characters with hyphens (8-4-4-4-12).
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    explicit Uuid(Bytes bytes) : m_bytes(bytes) {}

    // A fresh version-4 identifier from the system's random source.
    static Uuid random();
    // The hyphenated form in either letter case; none for anything else.
    static std::optional<Uuid> fromString(std::string_view text);

    // Upper-case hexadecimal, as the suite's other builds write it.
    std::string string() const;
    const Bytes& bytes() const { return m_bytes; }

    bool operator==(const Uuid&) const = default;

private:
    Bytes m_bytes;
};

} // namespace platform
