#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Windowing/ScreenList.hpp"

#include <functional>
#include <memory>

namespace notch {

// The one preferences ("studio") window: made on first use, kept for the whole run (closing
// only hides it) and shown again where it was. Lives on the main thread.
class NotchPreferencesWindowController {
public:
    static constexpr const char* title = "DovuNotch Studio — by Ruvazevu";
    static constexpr const char* frameAutosaveName = "com.ruvazevu.orvonotch.preferencesWindow";
    static constexpr platform::Size initialSize{920, 640};
    static constexpr platform::Size minimumSize{840, 580};

    // `content` builds the window's views; none shows the placeholder that stands in until
    // the studio exists. `screens` must outlive the controller.
    explicit NotchPreferencesWindowController(const platform::ui::ScreenList& screens,
                                              platform::ui::HostingWindow::Builder content = {});
    ~NotchPreferencesWindowController();
    NotchPreferencesWindowController(const NotchPreferencesWindowController&) = delete;
    NotchPreferencesWindowController& operator=(const NotchPreferencesWindowController&) = delete;

    // The window, made on the first call (centred on the primary screen); not shown.
    platform::ui::HostingWindow& ensureWindow();
    // Shows the window in front with keyboard focus, the app's other windows notwithstanding.
    void presentWindow();

    platform::ui::HostingWindow* window() const { return m_window.get(); }
    // Whether the window is shown and holds the point: clicks there keep the island open.
    bool visibleWindowContains(platform::Point point) const;
    // Keys the studio's views did not take (the main menu's shortcuts).
    std::function<bool(const platform::ui::KeyPress&)> onKeyPressed;

    // What stands in for the studio: the window title on the deep-abyss ground.
    static platform::ui::View placeholderView();

private:
    const platform::ui::ScreenList& m_screens;
    platform::ui::HostingWindow::Builder m_content;
    std::unique_ptr<platform::ui::HostingWindow> m_window;
    // Where the window was last seen on screen.
    platform::Rect m_lastFrame;
};

} // namespace notch
