#pragma once

#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Windowing/Menu.hpp"

#include <functional>
#include <string>

namespace platform::ui {

// The app's icon in the desktop's tray: a left click runs onClick; a right click, or a left
// click with Control held, opens the menu that menuProvider builds at that moment.
class StatusItem {
public:
    virtual ~StatusItem() = default;

    // Whether the desktop shows a tray at all; without one the app runs on without the item.
    virtual bool isAvailable() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setIcon(const Bitmap& icon) = 0;
    virtual void setToolTip(const std::string& text) = 0;

    std::function<void()> onClick;
    std::function<Menu()> menuProvider;
};

} // namespace platform::ui
