#pragma once

#include "Platform/UI/Windowing/Menu.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <functional>

namespace notch {

// What the main menu's items do; an action left empty goes to the focused control (the Edit
// items, which the text fields answer themselves).
struct DovuNotchMainMenuActions {
    std::function<void()> openPreferences;
    std::function<void()> toggleIsland;
    std::function<void()> openSearch;
    std::function<void()> togglePin;
    std::function<void()> quit;
    std::function<void()> closeWindow;
};

// The app's main menu, built in code once at start in the language of that moment. Linux has
// no application menu bar: the app's windows answer its shortcuts.
struct DovuNotchMainMenu {
    static platform::ui::Menu build(dovu::DovuLanguage language, const DovuNotchMainMenuActions& actions);
    // Runs the action of the enabled item whose shortcut the key is; answers whether one ran.
    static bool performShortcut(const platform::ui::Menu& menu, const platform::ui::KeyPress& key);
};

} // namespace notch
