#include "DovuNotchApp/App/DovuNotchMainMenu.hpp"

#include "ViruVor/Localization/DovuText.hpp"

#include <cctype>

namespace notch {

using platform::ui::KeyboardShortcut;
using platform::ui::KeyPress;
using platform::ui::Menu;
using platform::ui::MenuItem;

namespace {

bool matches(const KeyboardShortcut& shortcut, const KeyPress& key) {
    std::string pressed = key.key;
    for (char& character : pressed) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return pressed == shortcut.key && key.control == shortcut.command && key.shift == shortcut.shift &&
           key.alt == shortcut.option;
}

bool performIn(const std::vector<MenuItem>& items, const KeyPress& key) {
    for (const auto& item : items) {
        if (item.kind == MenuItem::Kind::submenu) {
            if (performIn(item.items, key)) {
                return true;
            }
        } else if (item.kind == MenuItem::Kind::action && item.enabled && item.action && item.shortcut &&
                   matches(*item.shortcut, key)) {
            item.action();
            return true;
        }
    }
    return false;
}

} // namespace

Menu DovuNotchMainMenu::build(dovu::DovuLanguage language, const DovuNotchMainMenuActions& actions) {
    const auto text = [language](const char* en, const char* tr) {
        return dovu::dovuText(en, tr, std::nullopt, language);
    };
    Menu menu;
    menu.items = {
        MenuItem::submenu("DovuNotch",
                          {
                              MenuItem::command(text("Preferences & Studio…", "Ayarlar & Stüdyo…"),
                                                actions.openPreferences, KeyboardShortcut{",", true}),
                              MenuItem::separator(),
                              // Control-Option-N, the global hotkey's combination: Ctrl+Alt+N here.
                              MenuItem::command(text("Toggle Dynamic Island", "Dinamik Adayı Aç / Daralt"),
                                                actions.toggleIsland, KeyboardShortcut{"n", true, false, true}),
                              MenuItem::command(text("Search Dovu Apps…", "Dovu Uygulamalarında Ara…"),
                                                actions.openSearch, KeyboardShortcut{"f", true}),
                              MenuItem::command(text("Toggle Pin Open", "Sabitlemeyi Aç / Kapa"), actions.togglePin,
                                                KeyboardShortcut{"p", true, true}),
                              MenuItem::separator(),
                              MenuItem::command(text("Quit DovuNotch", "DovuNotch'tan Çık"), actions.quit,
                                                KeyboardShortcut{"q", true}),
                          }),
        MenuItem::submenu(text("Edit", "Düzen"),
                          {
                              MenuItem::command(text("Cut", "Kes"), {}, KeyboardShortcut{"x", true}),
                              MenuItem::command(text("Copy", "Kopyala"), {}, KeyboardShortcut{"c", true}),
                              MenuItem::command(text("Paste", "Yapıştır"), {}, KeyboardShortcut{"v", true}),
                              MenuItem::command(text("Select All", "Tümünü Seç"), {}, KeyboardShortcut{"a", true}),
                          }),
        MenuItem::submenu(text("Window", "Pencere"),
                          {
                              MenuItem::command(text("Close Window", "Pencereyi Kapat"), actions.closeWindow,
                                                KeyboardShortcut{"w", true}),
                          }),
    };
    return menu;
}

bool DovuNotchMainMenu::performShortcut(const Menu& menu, const KeyPress& key) {
    return performIn(menu.items, key);
}

} // namespace notch
