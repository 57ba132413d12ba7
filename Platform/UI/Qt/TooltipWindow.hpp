#pragma once

#include <QPoint>
#include <QRect>

#include <optional>
#include <string>

namespace platform::ui {

// The process's one help tip, beside the pointer. With the app's menu look set it is drawn in
// that look, made for the desktop as it shows: translucent with antialiased rounded corners
// while a compositor runs, else opaque and cut to its rounded outline. It is placed below the
// pointer, or above it where below would leave the screen's free area, so it never covers a
// panel. Without a look it is the desktop's own tooltip. Goes on a press, a key, a wheel turn,
// the pointer leaving a window, or after a while. UI thread.
class TooltipWindow {
public:
    // Shows `text` for a pointer at `pointer` (global coordinates), in place of a tip shown before.
    static void show(const std::string& text, QPoint pointer);
    static void hide();
    // The text on screen, if any.
    static std::optional<std::string> shownText();
    // Where the tip is on the screen, if shown.
    static std::optional<QRect> shownFrame();
};

} // namespace platform::ui
