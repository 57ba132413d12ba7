#pragma once

#include "Platform/UI/Windowing/MenuAppearance.hpp"

namespace testing_support {

// A dark, translucent menu look like the app's, for tests of what takes the app's look.
inline platform::ui::MenuAppearance darkMenuAppearance() {
    using platform::ui::Color;
    return {.background = Color::hex(0x0C1F2B, 0.97),
            .border = Color::white.opacity(0.14),
            .text = Color::white,
            .disabledText = Color::white.opacity(0.5),
            .highlight = Color::hex(0x66D9EF, 0.24),
            .highlightedText = Color::white,
            .separator = Color::white.opacity(0.1),
            .cornerRadius = 10};
}

} // namespace testing_support
