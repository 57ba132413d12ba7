#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <functional>
#include <string>
#include <vector>

namespace dovu {

// Command is the primary modifier; on Linux it is the Control key.
struct DovuMenuModifiers {
    bool command = false;
    bool shift = false;
    bool option = false;

    static DovuMenuModifiers commandKey() { return {.command = true}; }
};

// One entry of a menu described in code. Titles, enabled and hidden states are asked every time
// the menu is shown, so a change of interface language shows without rebuilding anything.
struct DovuMenuElement {
    enum class Kind { item, divider, submenu };

    Kind kind = Kind::item;
    std::function<std::string()> title;
    // Empty means no shortcut; the modifiers then do not apply.
    std::string keyEquivalent;
    DovuMenuModifiers modifiers;
    std::function<bool()> isEnabled;
    std::function<bool()> isHidden;
    // Disabled while a text field is being edited, so the key reaches the field.
    bool skipWhenEditingText = false;
    std::function<void()> action;
    // A submenu's entries, built again each time it opens.
    std::function<std::vector<DovuMenuElement>()> items;

    static DovuMenuElement item(std::function<std::string()> title, std::string keyEquivalent,
                                DovuMenuModifiers modifiers, std::function<void()> action,
                                std::function<bool()> isEnabled = {}, std::function<bool()> isHidden = {},
                                bool skipWhenEditingText = false);
    static DovuMenuElement divider(std::function<bool()> isHidden = {});
    static DovuMenuElement submenu(std::function<std::string()> title,
                                   std::function<std::vector<DovuMenuElement>()> items);

    // "Language": the system entry (follows the system), a divider, then every language.
    static DovuMenuElement languageSubmenu(std::function<DovuLanguage()> current,
                                           std::function<void(DovuLanguage)> onSelect);
};

// A menu of the app's own beside the standard ones.
struct DovuCustomMenu {
    std::function<std::string()> title;
    std::vector<DovuMenuElement> elements;

    DovuCustomMenu(std::function<std::string()> title, std::vector<DovuMenuElement> elements);
    DovuCustomMenu(std::string title, std::vector<DovuMenuElement> elements);
};

// The app's own Edit commands; an absent one leaves that item to the focused control.
struct DovuEditMenuOverrides {
    std::function<void()> undo;
    std::function<bool()> canUndo;
    std::function<void()> redo;
    std::function<bool()> canRedo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> duplicate;
    std::function<void()> selectAll;
};

} // namespace dovu
