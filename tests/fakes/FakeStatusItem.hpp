#pragma once

#include "Platform/UI/Windowing/StatusItem.hpp"

namespace fakes {

// Keeps what it was given; click() (a left click) and openMenu() (a right or Control-click)
// stand in for the user.
class FakeStatusItem final : public platform::ui::StatusItem {
public:
    bool isAvailable() const override { return available; }
    void setVisible(bool isVisible) override { visible = isVisible; }
    void setIcon(const platform::ui::Bitmap& image) override { icon = image; }
    void setToolTip(const std::string& text) override { toolTip = text; }

    void click() const {
        if (onClick) {
            onClick();
        }
    }
    platform::ui::Menu openMenu() const { return menuProvider ? menuProvider() : platform::ui::Menu{}; }

    bool available = true;
    bool visible = false;
    platform::ui::Bitmap icon;
    std::string toolTip;
};

} // namespace fakes
