#pragma once

#include <cstdint>

namespace platform::ui {

// An sRGB colour with straight (not premultiplied) alpha, channels from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const Color&) const = default;

    // From 8-bit channel values, each divided by 255.
    static constexpr Color rgb8(int red, int green, int blue, double alpha = 1) {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    // From 0xRRGGBB.
    static constexpr Color hex(std::uint32_t rgb, double alpha = 1) {
        return rgb8(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>(rgb & 0xFF), alpha);
    }
    static constexpr Color gray(double white, double alpha = 1) { return {white, white, white, alpha}; }

    // The same colour with its alpha multiplied by `amount`.
    constexpr Color opacity(double amount) const { return {red, green, blue, alpha * amount}; }

    static const Color white, black, clear;
};
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

} // namespace platform::ui
