#include "DovuNotchApp/Controllers/NotchPreferencesWindowController.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Backgrounds/DovuGroundBackground.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace notch {

using namespace platform::ui;
using platform::Point;
using platform::Rect;

NotchPreferencesWindowController::NotchPreferencesWindowController(const ScreenList& screens,
                                                                   HostingWindow::Builder content)
    : m_screens(screens), m_content(std::move(content)) {}

NotchPreferencesWindowController::~NotchPreferencesWindowController() = default;

View NotchPreferencesWindowController::placeholderView() {
    return ZStack({
        dovu::DovuStaticGroundBackground{dovu::DovuProductPalette::deepAbyss}.body(),
        Text(title).font(Font::system(15, Weight::semibold)).foreground(dovu::DovuGlassTokens::textPrimary),
    });
}

HostingWindow& NotchPreferencesWindowController::ensureWindow() {
    if (m_window) {
        return *m_window;
    }
    HostingWindow::Builder builder = m_content;
    if (!builder) {
        builder = [] { return placeholderView(); };
    }
    m_window = std::make_unique<HostingWindow>(WindowStyle{WindowKind::titled, title, minimumSize},
                                               [builder] { return builder().frame(Frame::fill()); });
    m_window->onKeyPressed = [this](const KeyPress& key) { return onKeyPressed && onKeyPressed(key); };
    Rect frame{0, 0, initialSize.width, initialSize.height};
    if (const auto screen = m_screens.primary()) {
        const Rect area = screen->visibleFrame.isEmpty() ? screen->frame : screen->visibleFrame;
        frame.x = area.x + std::max(0.0, (area.width - frame.width) / 2);
        frame.y = area.y + std::max(0.0, (area.height - frame.height) / 2);
    }
    m_window->setFrame(frame);
    m_window->onFrameChanged = [this](const Rect& changed) {
        if (m_window->isVisible()) {
            m_lastFrame = changed;
        }
    };
    m_lastFrame = frame;
    return *m_window;
}

void NotchPreferencesWindowController::presentWindow() {
    auto& window = ensureWindow();
    if (!window.isVisible()) {
        // Closing lets the window system forget the window; it comes back where it was.
        window.setFrame(m_lastFrame);
    }
    window.show();
    window.activate();
}

bool NotchPreferencesWindowController::visibleWindowContains(Point point) const {
    return m_window && m_window->isVisible() && m_window->frame().contains(point);
}

} // namespace notch
