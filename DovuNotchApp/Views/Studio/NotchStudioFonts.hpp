#pragma once

#include "Platform/UI/Text/Font.hpp"

namespace notch::NotchStudioFonts {

// The text roles the studio's cards are written in.
inline platform::ui::Font headline() {
    return platform::ui::Font::system(13, platform::ui::Weight::bold);
}
inline platform::ui::Font subheadline() {
    return platform::ui::Font::system(11);
}
inline platform::ui::Font caption() {
    return platform::ui::Font::system(10);
}
inline platform::ui::Font caption2() {
    return platform::ui::Font::system(9.5);
}

} // namespace notch::NotchStudioFonts
