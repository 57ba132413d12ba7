#pragma once

#include "DovuNotchApp/Controllers/NotchMenuBarModel.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Windowing/Menu.hpp"
#include "Platform/UI/Windowing/StatusItem.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dovu {
class DovuAppLogger;
}

namespace notch {

// How the tray icon looks: highlighted in the island's cyan with a semibold glyph while
// something goes on, else the plain glyph.
struct NotchStatusIconStyle {
    bool highlighted = false;
    bool semibold = false;
    bool operator==(const NotchStatusIconStyle&) const = default;
};

// The app's item in the desktop's tray: its icon shows whether the island is active and busy,
// a left click toggles the island, and its menu offers the island's main commands in the
// interface language. Lives on the main thread.
class NotchMenuBarController {
public:
    using IconRenderer = std::function<platform::ui::Bitmap(NotchStatusIconStyle)>;

    // Everything referred to must outlive the controller; `logger` may be null.
    struct Services {
        NotchMenuBarModel& model;
        platform::ui::StatusItem& statusItem;
        IconRenderer renderIcon;
        std::function<void()> onOpenPreferences;
        std::function<void()> onQuit;
        std::shared_ptr<dovu::DovuAppLogger> logger;
    };

    // Installs the item and shows the model's current state on it.
    explicit NotchMenuBarController(Services services);
    ~NotchMenuBarController();
    NotchMenuBarController(const NotchMenuBarController&) = delete;
    NotchMenuBarController& operator=(const NotchMenuBarController&) = delete;

    NotchStatusIconStyle iconStyle() const;
    // "DovuNotch — " and the localized status.
    std::string toolTip() const;
    // Built anew at each opening, so titles, check mark and states are those of the moment.
    platform::ui::Menu contextMenu() const;
    void renderStatusItem();
    // Ends the subscription and takes the item off the tray.
    void tearDown();

private:
    void installStatusItem();
    std::string text(const char* en, const char* tr) const;

    Services m_services;
    bool m_installed = false;
    platform::Subscription m_subscription;
    std::optional<NotchStatusIconStyle> m_shownStyle;
    std::string m_shownToolTip;
};

} // namespace notch
