#pragma once

#include "Platform/UI/Views/View.hpp"
#include "Platform/UI/Windowing/ApplicationCommands.hpp"
#include "Platform/UI/Windowing/Menu.hpp"
#include "ViruVor/Design/Menu/DovuMenuElement.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

struct DovuAppMenuConfiguration {
    // The application menu's title; never translated.
    std::string appName;
    std::function<DovuLanguage()> language = [] { return DovuLanguage::current(); };
    // Replaces "Settings…" when given.
    std::function<std::string()> settingsTitle;
    // Without it there is no Settings item.
    std::function<void()> onOpenSettings;
    // Without any there is no File menu.
    std::vector<DovuMenuElement> fileMenuItems;
    std::optional<DovuEditMenuOverrides> editOverrides;
    std::vector<DovuCustomMenu> customMenus;
    // Empty gives "Close Window" no shortcut.
    std::string closeWindowKeyEquivalent = "w";
    DovuMenuModifiers closeWindowModifiers = DovuMenuModifiers::commandKey();
    // Opens the web feedback form (a feature idea) for the app, its version and the language.
    std::function<void(const std::string& appName, const DovuAppVersion& version, DovuLanguage language)>
        openFeedbackForm;
    // The version the feedback form names, read at each click.
    std::function<DovuAppVersion()> version = [] { return DovuAppVersion::current("1.0.0", "100"); };
};

// The suite's standard main menu: application, optional File, Edit, the app's own menus and
// Window. Linux has no global menu bar, so the menu is built afresh each time a window or the
// status item shows it (titles, hidden and enabled states asked then), and its shortcuts are
// run through performShortcut from any window.
class DovuAppMenuController {
public:
    DovuAppMenuController(DovuAppMenuConfiguration configuration, platform::ui::ApplicationCommands& commands);
    // The built items call back into the controller.
    DovuAppMenuController(const DovuAppMenuController&) = delete;
    DovuAppMenuController& operator=(const DovuAppMenuController&) = delete;

    // One submenu per menu, in menu-bar order.
    platform::ui::Menu mainMenu() const;
    platform::ui::Menu windowsMenu() const;
    // Runs the enabled item whose shortcut this key is; answers whether one ran.
    bool performShortcut(const platform::ui::KeyPress& press) const;

    // A text field or editor has keyboard focus.
    bool isTextInputFocused() const;

private:
    struct TopMenu {
        std::function<std::string()> title;
        std::vector<DovuMenuElement> elements;
    };

    std::string text(std::string_view en, std::string_view tr) const;
    std::function<std::string()> title(std::string en, std::string tr) const;
    DovuMenuElement command(std::string en, std::string tr, std::string key, DovuMenuModifiers modifiers,
                            platform::ui::StandardCommand command) const;
    std::vector<DovuMenuElement> applicationItems() const;
    std::vector<DovuMenuElement> editItems() const;
    std::vector<DovuMenuElement> windowItems() const;
    std::vector<platform::ui::MenuItem> menuItems(const std::vector<DovuMenuElement>& elements) const;
    platform::ui::MenuItem submenu(const TopMenu& menu) const;

    DovuAppMenuConfiguration m_configuration;
    platform::ui::ApplicationCommands& m_commands;
    std::vector<TopMenu> m_menus;
};

// Where Linux has no menu bar: a button that opens the app's main menu under itself, for a window's
// header or title bar.
platform::ui::View dovuMainMenuButton(const DovuAppMenuController& controller);

} // namespace dovu
