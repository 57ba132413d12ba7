#include "ViruVor/Design/Panels/DovuFloatingPanelController.hpp"

#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Windowing/ScreenList.hpp"

#include <algorithm>

namespace dovu {

using platform::ui::HostingWindow;

DovuFloatingPanelController::DovuFloatingPanelController(platform::Size size, bool dismissOnResignKey,
                                                         std::function<void()> onDismiss,
                                                         const platform::ui::ScreenList& screens,
                                                         PointerLocation pointerLocation)
    : m_size(size), m_dismissOnResignKey(dismissOnResignKey), m_onDismiss(std::move(onDismiss)), m_screens(screens),
      m_pointerLocation(std::move(pointerLocation)) {}

DovuFloatingPanelController::~DovuFloatingPanelController() = default;

bool DovuFloatingPanelController::isVisible() const {
    return m_panel && m_panel->isVisible();
}

std::optional<platform::Point> DovuFloatingPanelController::placement(
    platform::Size size, std::optional<platform::Rect> anchorFrame, bool centeredOnActiveScreen,
    const std::vector<platform::ui::ScreenDescription>& screens, platform::Point pointer) {
    if (anchorFrame) {
        return platform::Point{anchorFrame->x, anchorFrame->y};
    }
    if (!centeredOnActiveScreen || screens.empty()) {
        return std::nullopt;
    }
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const auto& screen) { return screen.frame.contains(pointer); });
    const platform::Rect visible = (under != screens.end() ? *under : screens.front()).visibleFrame;
    const double top =
        std::min(visible.y + visible.height / 2 - size.height / 2 - 40, visible.maxY() - 24 - size.height);
    return platform::Point{visible.x + visible.width / 2 - size.width / 2, top};
}

void DovuFloatingPanelController::ensurePanel() {
    if (m_panel) {
        return;
    }
    m_panel =
        std::make_unique<HostingWindow>(platform::ui::WindowStyle{.kind = platform::ui::WindowKind::floatingPanel},
                                        [this] { return m_content ? m_content() : platform::ui::View(); });
    m_panel->setFrame({0, 0, m_size.width, m_size.height});
    m_panel->onEscapePressed = [this] { dismiss(); };
    m_panel->onFocusChanged = [this](bool focused) {
        if (!focused && m_dismissOnResignKey && isVisible()) {
            dismiss();
        }
    };
}

void DovuFloatingPanelController::show(bool centeredOnActiveScreen, std::optional<platform::Rect> anchorFrame,
                                       std::function<platform::ui::View()> content) {
    ensurePanel();
    m_content = std::move(content);
    m_panel->invalidate();
    const platform::Rect current = m_panel->frame();
    const auto origin = placement(m_size, anchorFrame, centeredOnActiveScreen, m_screens.screens(),
                                  m_pointerLocation ? m_pointerLocation() : platform::Point{});
    const platform::Point topLeft = origin.value_or(platform::Point{current.x, current.y});
    m_panel->setFrame({topLeft.x, topLeft.y, m_size.width, m_size.height});
    m_panel->show();
    m_panel->activate();
}

void DovuFloatingPanelController::toggle(bool centeredOnActiveScreen, std::optional<platform::Rect> anchorFrame,
                                         std::function<platform::ui::View()> content) {
    if (isVisible()) {
        dismiss();
    } else {
        show(centeredOnActiveScreen, anchorFrame, std::move(content));
    }
}

void DovuFloatingPanelController::hide() {
    if (m_panel) {
        m_panel->hide();
    }
    if (m_onDismiss) {
        m_onDismiss();
    }
}

void DovuFloatingPanelController::dismiss() {
    m_panel->hide();
    if (m_onDismiss) {
        m_onDismiss();
    }
}

} // namespace dovu
