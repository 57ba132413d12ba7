#pragma once

#include "Platform/Core/Result.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace dovu {

// A storable keyboard shortcut: the platform's virtual key code and a mask of its modifier
// bits (command 0x100, shift 0x200, option 0x800, control 0x1000).
struct DovuHotkeyDescriptor {
    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;

    static constexpr std::uint32_t cmdShiftFlag = 768;
    static constexpr std::uint32_t cmdOptionFlag = 2304;

    bool operator==(const DovuHotkeyDescriptor&) const = default;

    // {"carbonModifiers": ..., "keyCode": ...}
    nlohmann::json encoded() const;
    // Both keys are required and must hold unsigned 32-bit integers.
    static platform::Result<DovuHotkeyDescriptor> decode(const nlohmann::json& json);
};

} // namespace dovu

template <>
struct std::hash<dovu::DovuHotkeyDescriptor> {
    size_t operator()(const dovu::DovuHotkeyDescriptor& descriptor) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(descriptor.keyCode) << 32) | descriptor.carbonModifiers);
    }
};
