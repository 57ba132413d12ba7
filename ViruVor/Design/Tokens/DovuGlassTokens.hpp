#pragma once

#include "ViruVor/Design/Tokens/DovuColor.hpp"

namespace dovu {

// The fixed colours of the dark glass look, the same in every app.
namespace DovuGlassTokens {

using platform::ui::Color;

inline constexpr Color surface1 = Color::white.opacity(0.06);
inline constexpr Color surface2 = Color::white.opacity(0.10);
inline constexpr Color surface3 = Color::white.opacity(0.16);
inline constexpr Color borderSubtle = Color::white.opacity(0.14);
inline constexpr Color borderStrong = Color::white.opacity(0.28);
inline constexpr Color textPrimary = Color::white.opacity(0.96);
inline constexpr Color textSecondary = Color::white.opacity(0.72);
inline constexpr Color textMuted = Color::white.opacity(0.50);
inline constexpr Color success = dovuColor(0x3EE6A8);
inline constexpr Color warning = dovuColor(0xFFB84D);
inline constexpr Color danger = dovuColor(0xFF647C);
inline constexpr Color accentViolet = dovuColor(0xA98BFF);
inline constexpr Color accentCyan = dovuColor(0x38E8FF);

} // namespace DovuGlassTokens
} // namespace dovu
