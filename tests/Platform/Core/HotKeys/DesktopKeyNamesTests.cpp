#include "Platform/Core/HotKeys/DesktopKeyNames.hpp"
#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <gtest/gtest.h>

namespace {

using namespace platform;

constexpr std::uint32_t controlOption = HotKeyModifier::control | HotKeyModifier::option;

TEST(DesktopKeyNamesTest, aShortcutIsSpelledTheWayEachDesktopReadsIt) {
    struct Case {
        std::uint32_t keyCode;
        std::uint32_t modifiers;
        const char* gnome;
        const char* portal;
        const char* sway;
        const char* hyprland;
        int qt;
    };
    const Case cases[] = {
        {45, controlOption, "<Control><Alt>n", "CTRL+ALT+n", "Ctrl+Mod1+n", "CTRL ALT", 0x0C00004E},
        {96, HotKeyModifier::shift | HotKeyModifier::command, "<Shift><Super>F5", "SHIFT+LOGO+F5", "Shift+Mod4+F5",
         "SHIFT SUPER", 0x13000034},
        {49, 0, "space", "space", "space", "", 0x20},
        {116, HotKeyModifier::control, "<Control>Prior", "CTRL+Prior", "Ctrl+Prior", "CTRL", 0x05000016},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gnome);
        const auto key = desktopKeyFor(c.keyCode);
        ASSERT_TRUE(key);
        EXPECT_EQ(gnomeAccelerator(*key, c.modifiers), c.gnome);
        EXPECT_EQ(portalTrigger(*key, c.modifiers), c.portal);
        EXPECT_EQ(swayBinding(*key, c.modifiers), c.sway);
        EXPECT_EQ(hyprlandModifiers(c.modifiers), c.hyprland);
        EXPECT_EQ(qtKeyCombination(*key, c.modifiers), c.qt);
    }
}

TEST(DesktopKeyNamesTest, aCodeNoKeyStandsForHasNoName) {
    EXPECT_FALSE(desktopKeyFor(10));
    EXPECT_FALSE(desktopKeyFor(200));
}

} // namespace
