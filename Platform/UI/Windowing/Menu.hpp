#pragma once

#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// One entry of a menu built in code: an action, a separator or a submenu.
struct MenuItem {
    enum class Kind { action, separator, submenu };

    Kind kind = Kind::action;
    std::string title;
    std::function<void()> action;
    // Shown beside the title; Command is drawn as Ctrl.
    std::optional<KeyboardShortcut> shortcut;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> items;

    static MenuItem command(std::string title, std::function<void()> action,
                            std::optional<KeyboardShortcut> shortcut = std::nullopt);
    static MenuItem separator();
    static MenuItem submenu(std::string title, std::vector<MenuItem> items);
    MenuItem disabled() const;
    MenuItem checkedIf(bool isChecked) const;
};

struct Menu {
    std::vector<MenuItem> items;

    // The item reached by following titles through submenus, or nothing.
    const MenuItem* find(const std::vector<std::string_view>& path) const;
    // Runs the enabled action item at `path`; answers whether it ran.
    bool trigger(const std::vector<std::string_view>& path) const;
    // Titles of the top level, "-" for separators (for tests and logs).
    std::vector<std::string> titles() const;
};

// "Ctrl+Shift+Q", "Return": the shortcut as a menu shows it on Linux.
std::string shortcutText(const KeyboardShortcut& shortcut);

} // namespace platform::ui
