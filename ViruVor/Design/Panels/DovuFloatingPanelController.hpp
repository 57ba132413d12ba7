#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Views/View.hpp"
#include "Platform/UI/Windowing/ScreenDescription.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class HostingWindow;
class ScreenList;
} // namespace platform::ui

namespace dovu {

// One frameless floating panel showing a view: shown, placed, toggled and dismissed (Escape,
// losing focus when asked, hide). The panel is made on the first show and kept; each show
// builds its content afresh.
class DovuFloatingPanelController {
public:
    using PointerLocation = std::function<platform::Point()>;

    DovuFloatingPanelController(platform::Size size, bool dismissOnResignKey, std::function<void()> onDismiss,
                                const platform::ui::ScreenList& screens, PointerLocation pointerLocation);
    ~DovuFloatingPanelController();
    DovuFloatingPanelController(const DovuFloatingPanelController&) = delete;
    DovuFloatingPanelController& operator=(const DovuFloatingPanelController&) = delete;

    bool isVisible() const;
    // With an anchor frame the panel's top left goes to its origin; else, when centred, it sits
    // 40 points above the middle of the visible area of the screen under the pointer, its bottom
    // at least 24 points above that area's bottom; else it stays where it was.
    void show(bool centeredOnActiveScreen, std::optional<platform::Rect> anchorFrame,
              std::function<platform::ui::View()> content);
    void toggle(bool centeredOnActiveScreen, std::optional<platform::Rect> anchorFrame,
                std::function<platform::ui::View()> content);
    void hide();

    // The panel window, once shown.
    platform::ui::HostingWindow* panel() const { return m_panel.get(); }

    // Where show() puts a panel of `size`; nothing when the position stays.
    static std::optional<platform::Point> placement(platform::Size size, std::optional<platform::Rect> anchorFrame,
                                                    bool centeredOnActiveScreen,
                                                    const std::vector<platform::ui::ScreenDescription>& screens,
                                                    platform::Point pointer);

private:
    void ensurePanel();
    void dismiss();

    platform::Size m_size;
    bool m_dismissOnResignKey;
    std::function<void()> m_onDismiss;
    const platform::ui::ScreenList& m_screens;
    PointerLocation m_pointerLocation;
    std::function<platform::ui::View()> m_content;
    std::unique_ptr<platform::ui::HostingWindow> m_panel;
};

} // namespace dovu
