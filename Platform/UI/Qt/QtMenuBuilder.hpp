#pragma once

#include "Platform/UI/Windowing/Menu.hpp"

class QMenu;

namespace platform::ui {

// Replaces the menu's entries with the model's: titles, separators, submenus, check marks,
// shortcuts shown, disabled items. Needs a QApplication (menus are widgets).
void fillQMenu(QMenu& menu, const Menu& model);

} // namespace platform::ui
