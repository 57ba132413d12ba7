#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Windowing/StatusItem.hpp"

#include <memory>

namespace platform::ui {

// The tray icon through QSystemTrayIcon (a StatusNotifierItem on most desktops, the X11 tray
// elsewhere); the menu is rebuilt from menuProvider each time it opens. Needs a QApplication.
class QtStatusItem final : public StatusItem {
public:
    QtStatusItem();
    ~QtStatusItem() override;

    bool isAvailable() const override;
    void setVisible(bool visible) override;
    void setIcon(const Bitmap& icon) override;
    void setToolTip(const std::string& text) override;

    // Whether a point of the screen lies on the icon, so a click on it is not a click elsewhere.
    bool contains(Point point) const;

private:
    class Tray;
    std::unique_ptr<Tray> m_tray;
};

} // namespace platform::ui
