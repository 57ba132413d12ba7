#pragma once

#include "DovuNotchApp/Views/Tabs/NotchTabModel.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <string>

namespace notch {

class NotchViewModel;

// What the tabs need of the window and the desktop around them.
struct NotchTabHost {
    // Hands a web link to the desktop; must not block the UI thread.
    std::function<void(const std::string&)> openURL = desktopURLOpener();
    // Drags a staged file out of the island's window; none offers no drag.
    std::function<void(const NotchShelfItem&)> dragShelfItemOut;
    // The live camera picture; none draws a dark ground.
    std::function<platform::ui::View()> cameraPreview;

    // The desktop's opener, started without a shell on a thread of its own.
    static std::function<void(const std::string&)> desktopURLOpener();
};

// What the tabs read of the view model now, with their operations bound to it. The view model
// must outlive the views built from the result.
NotchTabModel tabModel(NotchViewModel& viewModel, const NotchTabHost& host = {});

// The content of `tab` for the expanded island, built afresh from the view model.
platform::ui::View tabContentView(NotchViewModel& viewModel, NotchTab tab, const NotchTabHost& host = {});

} // namespace notch
