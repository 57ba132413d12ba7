#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace notch {

// The one preferences ("studio") window: made on first use, kept for the whole run (closing
// only hides it) and shown again where it was; its frame is kept between launches under the
// autosave name, and the first launch centres it. Lives on the main thread.
class NotchPreferencesWindowController {
public:
    static constexpr const char* title = "DovuNotch Studio — by Ruvazevu";
    static constexpr const char* frameAutosaveName = "com.ruvazevu.orvonotch.preferencesWindow";
    static constexpr platform::Size initialSize{920, 640};
    static constexpr platform::Size minimumSize{840, 580};

    // `content` builds the window's views; none shows the placeholder that stands in until
    // the studio exists. The frame is kept in `frameStore` (none: the standard user defaults).
    explicit NotchPreferencesWindowController(platform::ui::HostingWindow::Builder content = {},
                                              std::shared_ptr<platform::UserDefaults> frameStore = nullptr);
    ~NotchPreferencesWindowController();
    NotchPreferencesWindowController(const NotchPreferencesWindowController&) = delete;
    NotchPreferencesWindowController& operator=(const NotchPreferencesWindowController&) = delete;

    // The window, made on the first call; not shown.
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
    platform::ui::HostingWindow::Builder m_content;
    std::shared_ptr<platform::UserDefaults> m_frameStore;
    std::unique_ptr<platform::ui::HostingWindow> m_window;
    // Where the window was last seen on screen.
    std::optional<platform::Rect> m_lastFrame;
};

} // namespace notch
