#pragma once

#include "Platform/UI/Windowing/Menu.hpp"
#include "Platform/UI/Windowing/MenuAppearance.hpp"

#include <optional>

class QMenu;

namespace platform::ui {

// Needs a QApplication (menus are widgets).
// Menus filled from then on take the look (none: the desktop's widget theme). UI thread.
void setMenuAppearance(std::optional<MenuAppearance> appearance);
const std::optional<MenuAppearance>& menuAppearance();
// The look as an opaque window shows it without a compositor: the background laid over black,
// the other colours over that background, as a compositor shows them over a dark desktop.
MenuAppearance opaqueMenuAppearance(MenuAppearance look);

// Replaces the menu's entries with the model's: titles, separators, submenus, check marks,
// shortcuts shown, disabled items; gives it and its submenus the app's look when one is set.
void fillQMenu(QMenu& menu, const Menu& model);

} // namespace platform::ui
