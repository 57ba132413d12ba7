#pragma once

#include "Platform/UI/Views/View.hpp"
#include "Platform/UI/Windowing/Menu.hpp"

namespace platform::ui {

enum class MenuIndicator { shown, hidden };

// A borderless label that opens `menu` under itself when clicked, through the environment's
// MenuPresenter. The indicator is a small chevron after the label.
View MenuButton(View label, Menu menu, MenuIndicator indicator = MenuIndicator::shown);

} // namespace platform::ui
