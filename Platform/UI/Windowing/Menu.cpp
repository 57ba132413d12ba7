#include "Platform/UI/Windowing/Menu.hpp"

#include <cctype>

namespace platform::ui {

MenuItem MenuItem::command(std::string title, std::function<void()> action, std::optional<KeyboardShortcut> shortcut) {
    MenuItem item;
    item.title = std::move(title);
    item.action = std::move(action);
    item.shortcut = std::move(shortcut);
    return item;
}

MenuItem MenuItem::separator() {
    MenuItem item;
    item.kind = Kind::separator;
    return item;
}

MenuItem MenuItem::submenu(std::string title, std::vector<MenuItem> items) {
    MenuItem item;
    item.kind = Kind::submenu;
    item.title = std::move(title);
    item.items = std::move(items);
    return item;
}

MenuItem MenuItem::disabled() const {
    MenuItem copy = *this;
    copy.enabled = false;
    return copy;
}

MenuItem MenuItem::checkedIf(bool isChecked) const {
    MenuItem copy = *this;
    copy.checked = isChecked;
    return copy;
}

const MenuItem* Menu::find(const std::vector<std::string_view>& path) const {
    const std::vector<MenuItem>* level = &items;
    const MenuItem* found = nullptr;
    for (const std::string_view title : path) {
        found = nullptr;
        for (const MenuItem& item : *level) {
            if (item.kind != MenuItem::Kind::separator && item.title == title) {
                found = &item;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        level = &found->items;
    }
    return found;
}

bool Menu::trigger(const std::vector<std::string_view>& path) const {
    const MenuItem* item = find(path);
    if (item == nullptr || item->kind != MenuItem::Kind::action || !item->enabled || !item->action) {
        return false;
    }
    item->action();
    return true;
}

std::vector<std::string> Menu::titles() const {
    std::vector<std::string> result;
    for (const MenuItem& item : items) {
        result.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
    }
    return result;
}

std::string shortcutText(const KeyboardShortcut& shortcut) {
    std::string text;
    if (shortcut.command) {
        text += "Ctrl+";
    }
    if (shortcut.option) {
        text += "Alt+";
    }
    if (shortcut.shift) {
        text += "Shift+";
    }
    if (shortcut.key.size() == 1) {
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(shortcut.key[0])));
    } else if (!shortcut.key.empty()) {
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(shortcut.key[0])));
        text += shortcut.key.substr(1);
    }
    return text;
}

} // namespace platform::ui
