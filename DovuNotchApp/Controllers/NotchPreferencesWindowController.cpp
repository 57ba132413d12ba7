#include "DovuNotchApp/Controllers/NotchPreferencesWindowController.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Backgrounds/DovuGroundBackground.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace notch {

using namespace platform::ui;
using platform::Point;
using platform::Rect;

NotchPreferencesWindowController::NotchPreferencesWindowController(HostingWindow::Builder content,
                                                                   std::shared_ptr<platform::UserDefaults> frameStore)
    : m_content(std::move(content)), m_frameStore(std::move(frameStore)) {}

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
    WindowStyle style{WindowKind::titled, title, minimumSize};
    style.frameAutosaveName = frameAutosaveName;
    style.frameStore = m_frameStore;
    m_window = std::make_unique<HostingWindow>(style, [builder] { return builder().frame(Frame::fill()); });
    m_window->onKeyPressed = [this](const KeyPress& key) { return onKeyPressed && onKeyPressed(key); };
    // The first show centres a window of this size, or puts it where it was saved.
    m_window->setFrame({0, 0, initialSize.width, initialSize.height});
    m_window->onFrameChanged = [this](const Rect& changed) {
        if (m_window->isVisible()) {
            m_lastFrame = changed;
        }
    };
    return *m_window;
}

void NotchPreferencesWindowController::presentWindow() {
    auto& window = ensureWindow();
    if (!window.isVisible() && m_lastFrame) {
        // Closing lets the window system forget the window; it comes back where it was.
        window.setFrame(*m_lastFrame);
    }
    if (window.isMinimized()) {
        window.restore();
    }
    window.show();
    window.activate();
    // In front even while another program is active.
    window.raise();
}

bool NotchPreferencesWindowController::visibleWindowContains(Point point) const {
    return m_window && m_window->isVisible() && m_window->frame().contains(point);
}

} // namespace notch
