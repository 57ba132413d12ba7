#include "ViruVor/Design/Menu/DovuAppMenuController.hpp"

#include "Platform/UI/Controls/MenuButton.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

using platform::ui::StandardCommand;

namespace {

std::optional<platform::ui::KeyboardShortcut> shortcutOf(const DovuMenuElement& element) {
    if (element.keyEquivalent.empty()) {
        return std::nullopt;
    }
    return platform::ui::KeyboardShortcut{element.keyEquivalent, element.modifiers.command, element.modifiers.shift,
                                          element.modifiers.option};
}

bool matches(const platform::ui::KeyboardShortcut& shortcut, const platform::ui::KeyPress& press) {
    return shortcut.key == press.key && shortcut.command == press.control && shortcut.shift == press.shift &&
           shortcut.option == press.alt;
}

const platform::ui::MenuItem* findShortcut(const std::vector<platform::ui::MenuItem>& items,
                                           const platform::ui::KeyPress& press) {
    for (const auto& item : items) {
        if (item.kind == platform::ui::MenuItem::Kind::submenu) {
            if (const auto* found = findShortcut(item.items, press)) {
                return found;
            }
        } else if (item.kind == platform::ui::MenuItem::Kind::action && item.shortcut &&
                   matches(*item.shortcut, press)) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

DovuAppMenuController::DovuAppMenuController(DovuAppMenuConfiguration configuration,
                                             platform::ui::ApplicationCommands& commands)
    : m_configuration(std::move(configuration)), m_commands(commands) {
    const std::string appName = m_configuration.appName;
    m_menus.push_back({[appName] { return appName; }, applicationItems()});
    if (!m_configuration.fileMenuItems.empty()) {
        m_menus.push_back({title("File", "Dosya"), m_configuration.fileMenuItems});
    }
    m_menus.push_back({title("Edit", "Düzen"), editItems()});
    for (const auto& custom : m_configuration.customMenus) {
        m_menus.push_back({custom.title, custom.elements});
    }
    m_menus.push_back({title("Window", "Pencere"), windowItems()});
}

std::string DovuAppMenuController::text(std::string_view en, std::string_view tr) const {
    return dovuText(en, tr, std::nullopt, m_configuration.language());
}

std::function<std::string()> DovuAppMenuController::title(std::string en, std::string tr) const {
    return [this, en = std::move(en), tr = std::move(tr)] { return text(en, tr); };
}

DovuMenuElement DovuAppMenuController::command(std::string en, std::string tr, std::string key,
                                               DovuMenuModifiers modifiers, StandardCommand command) const {
    return DovuMenuElement::item(title(std::move(en), std::move(tr)), std::move(key), modifiers,
                                 [this, command] { m_commands.perform(command); });
}

std::vector<DovuMenuElement> DovuAppMenuController::applicationItems() const {
    const auto commandKey = DovuMenuModifiers::commandKey();
    const std::string& app = m_configuration.appName;
    std::vector<DovuMenuElement> items;
    if (m_configuration.onOpenSettings) {
        auto settingsTitle =
            m_configuration.settingsTitle ? m_configuration.settingsTitle : title("Settings\u2026", "Ayarlar\u2026");
        items.push_back(
            DovuMenuElement::item(std::move(settingsTitle), ",", commandKey, m_configuration.onOpenSettings));
        items.push_back(DovuMenuElement::divider());
    }
    items.push_back(DovuMenuElement::item(
        title("Send Feedback & Ideas\u2026", "Geri Bildirim & Fikir Gönder\u2026"), "", {}, [this] {
            if (m_configuration.openFeedbackForm) {
                m_configuration.openFeedbackForm(m_configuration.appName, m_configuration.version(),
                                                 m_configuration.language());
            }
        }));
    items.push_back(DovuMenuElement::divider());
    items.push_back(
        command("Hide " + app, app + " Uygulamasını Gizle", "h", commandKey, StandardCommand::hideApplication));
    items.push_back(command("Hide Others", "Diğerlerini Gizle", "h", {.command = true, .option = true},
                            StandardCommand::hideOtherApplications));
    items.push_back(command("Show All", "Tümünü Göster", "", {}, StandardCommand::unhideAllApplications));
    items.push_back(DovuMenuElement::divider());
    items.push_back(command("Quit " + app, app + " Uygulamasından Çık", "q", commandKey, StandardCommand::terminate));
    return items;
}

std::vector<DovuMenuElement> DovuAppMenuController::editItems() const {
    const auto commandKey = DovuMenuModifiers::commandKey();
    const DovuEditMenuOverrides overrides = m_configuration.editOverrides.value_or(DovuEditMenuOverrides{});
    // With an override the app's command runs, unless a text field is being edited: then the
    // field gets the standard command, as it would without one.
    const auto editItem = [&](std::string en, std::string tr, std::string key, DovuMenuModifiers modifiers,
                              StandardCommand standard, const std::function<void()>& custom,
                              std::function<bool()> canPerform) {
        if (!custom) {
            return command(std::move(en), std::move(tr), std::move(key), modifiers, standard);
        }
        std::function<bool()> isEnabled;
        if (canPerform) {
            isEnabled = [this, canPerform] { return m_commands.isTextInputFocused() || canPerform(); };
        }
        return DovuMenuElement::item(
            title(std::move(en), std::move(tr)), std::move(key), modifiers,
            [this, standard, custom] {
                if (m_commands.isTextInputFocused()) {
                    m_commands.perform(standard);
                } else {
                    custom();
                }
            },
            std::move(isEnabled));
    };
    const auto always = [] { return true; };
    std::vector<DovuMenuElement> items;
    items.push_back(editItem("Undo", "Geri Al", "z", commandKey, StandardCommand::undo, overrides.undo,
                             overrides.canUndo ? overrides.canUndo : always));
    items.push_back(editItem("Redo", "Yinele", "z", {.command = true, .shift = true}, StandardCommand::redo,
                             overrides.redo, overrides.canRedo ? overrides.canRedo : always));
    items.push_back(DovuMenuElement::divider());
    items.push_back(editItem("Cut", "Kes", "x", commandKey, StandardCommand::cut, overrides.cut, {}));
    items.push_back(editItem("Copy", "Kopyala", "c", commandKey, StandardCommand::copy, overrides.copy, {}));
    items.push_back(editItem("Paste", "Yapıştır", "v", commandKey, StandardCommand::paste, overrides.paste, {}));
    if (overrides.duplicate) {
        items.push_back(DovuMenuElement::item(title("Duplicate", "Çoğalt"), "d", commandKey, overrides.duplicate));
    }
    items.push_back(
        editItem("Select All", "Tümünü Seç", "a", commandKey, StandardCommand::selectAll, overrides.selectAll, {}));
    return items;
}

std::vector<DovuMenuElement> DovuAppMenuController::windowItems() const {
    std::vector<DovuMenuElement> items;
    items.push_back(
        command("Minimize", "Küçült", "m", DovuMenuModifiers::commandKey(), StandardCommand::minimizeWindow));
    items.push_back(command("Close Window", "Pencereyi Kapat", m_configuration.closeWindowKeyEquivalent,
                            m_configuration.closeWindowModifiers, StandardCommand::closeWindow));
    items.push_back(DovuMenuElement::divider());
    items.push_back(command("Bring All to Front", "Tümünü Öne Getir", "", {}, StandardCommand::bringAllToFront));
    return items;
}

std::vector<platform::ui::MenuItem>
DovuAppMenuController::menuItems(const std::vector<DovuMenuElement>& elements) const {
    std::vector<platform::ui::MenuItem> items;
    for (const auto& element : elements) {
        if (element.isHidden && element.isHidden()) {
            continue;
        }
        switch (element.kind) {
        case DovuMenuElement::Kind::divider:
            items.push_back(platform::ui::MenuItem::separator());
            break;
        case DovuMenuElement::Kind::submenu:
            items.push_back(platform::ui::MenuItem::submenu(
                element.title(), element.items ? menuItems(element.items()) : std::vector<platform::ui::MenuItem>{}));
            break;
        case DovuMenuElement::Kind::item: {
            auto item = platform::ui::MenuItem::command(element.title(), element.action, shortcutOf(element));
            if (element.skipWhenEditingText && isTextInputFocused()) {
                item.enabled = false;
            } else if (element.isEnabled) {
                item.enabled = element.isEnabled();
            }
            items.push_back(std::move(item));
            break;
        }
        }
    }
    return items;
}

platform::ui::MenuItem DovuAppMenuController::submenu(const TopMenu& menu) const {
    return platform::ui::MenuItem::submenu(menu.title(), menuItems(menu.elements));
}

platform::ui::Menu DovuAppMenuController::mainMenu() const {
    platform::ui::Menu menu;
    for (const auto& top : m_menus) {
        menu.items.push_back(submenu(top));
    }
    return menu;
}

platform::ui::Menu DovuAppMenuController::windowsMenu() const {
    return {menuItems(m_menus.back().elements)};
}

bool DovuAppMenuController::performShortcut(const platform::ui::KeyPress& press) const {
    const platform::ui::Menu menu = mainMenu();
    const auto* item = findShortcut(menu.items, press);
    if (item == nullptr || !item->enabled || !item->action) {
        return false;
    }
    item->action();
    return true;
}

bool DovuAppMenuController::isTextInputFocused() const {
    return m_commands.isTextInputFocused();
}

platform::ui::View dovuMainMenuButton(const DovuAppMenuController& controller) {
    return platform::ui::MenuButton(platform::ui::Symbol("ellipsis.circle"), controller.mainMenu(),
                                    platform::ui::MenuIndicator::hidden);
}

} // namespace dovu
