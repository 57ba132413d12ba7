#pragma once

#include "DovuNotchApp/Views/Island/NotchIslandModel.hpp"

#include <functional>

namespace notch {

class NotchViewModel;

// What the island views read of the view model now, with their operations bound to it. The
// view model must outlive the views built from the result.
NotchIslandModel islandModel(NotchViewModel& viewModel, std::function<platform::ui::View(NotchTab)> tabContent = {});

// The island's root view for the overlay panel, built afresh from the view model.
platform::ui::View islandRootView(NotchViewModel& viewModel,
                                  const std::function<platform::ui::View(NotchTab)>& tabContent = {});

} // namespace notch
