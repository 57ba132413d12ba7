#pragma once

#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Windowing/Menu.hpp"

#include <functional>

namespace platform::ui {

// Opens `menu` under `anchor` (a rectangle in the tree's coordinates) and returns at once; the
// chosen item runs its action later. The hosting window puts one backed by a real menu in the
// environment of its tree; tests put a recording one there.
using MenuPresenter = std::function<void(const Menu& menu, const Rect& anchor)>;

extern const EnvironmentKey<MenuPresenter> menuPresenterKey;

} // namespace platform::ui
