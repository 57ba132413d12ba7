#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Chrome/DovuUnifiedTitlebarMetrics.hpp"

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class LayoutTree;
}

namespace dovu {

// What our drawn title bar asks of its window.
class DovuWindowControls {
public:
    virtual ~DovuWindowControls() = default;
    virtual void close() = 0;
    virtual void minimize() = 0;
    virtual void toggleZoom() = 0;
    // Moves the window with the pointer while the button is held.
    virtual void startMove() = 0;
};

enum class DovuTitlebarDoubleClickAction { zoom, minimize, none };

// "Minimize" minimises, "None" does nothing, anything else (or nothing stored) zooms.
DovuTitlebarDoubleClickAction dovuTitlebarDoubleClickAction(const std::optional<std::string>& storedValue);
// The same for "AppleActionOnDoubleClick" in the app's preferences, read at each double-click.
DovuTitlebarDoubleClickAction dovuTitlebarDoubleClickActionFromDefaults();

// A transparent area that behaves like a title bar: dragging it moves the window (once the
// pointer moved a little, so a double-click still arrives), a double-click runs the desktop's
// title-bar action.
struct DovuWindowDragArea {
    std::shared_ptr<DovuWindowControls> controls;
    std::function<DovuTitlebarDoubleClickAction()> doubleClickAction = dovuTitlebarDoubleClickActionFromDefaults;

    platform::ui::View body() const;
};

// Test ids of the drawn window buttons, which the metrics are measured from.
inline constexpr std::string_view dovuCloseButtonId = "dovu.titlebar.close";
inline constexpr std::string_view dovuMinimizeButtonId = "dovu.titlebar.minimize";
inline constexpr std::string_view dovuZoomButtonId = "dovu.titlebar.zoom";

// Close, minimise and zoom, drawn where the window buttons of a unified title bar sit: centred
// 26 points below the top edge under a unified header, 16 points for a full-height sidebar.
struct DovuWindowButtons {
    std::shared_ptr<DovuWindowControls> controls;
    DovuUnifiedTitlebarMode mode = DovuUnifiedTitlebarMode::unifiedHeader;

    static constexpr double diameter = 12;
    static constexpr double slot = 14;
    static constexpr double spacing = 6;
    static constexpr double leadingInset = 7;
    static double centerY(DovuUnifiedTitlebarMode mode);

    platform::ui::View body() const;
};

// The window's content under our own title bar: the metrics in the environment, dark colour
// scheme, and the window buttons drawn over the top leading corner (none in full screen).
platform::ui::View dovuUnifiedTitlebarContent(const platform::ui::View& content, DovuUnifiedTitlebarMode mode,
                                              const DovuUnifiedTitlebarMetrics& metrics,
                                              std::shared_ptr<DovuWindowControls> controls);

// A header that keeps clear of the window buttons and drags the window where no control takes
// the click.
platform::ui::View dovuUnifiedHeaderBar(const platform::ui::View& content, const DovuUnifiedTitlebarMetrics& metrics,
                                        std::shared_ptr<DovuWindowControls> controls, double minHeight = 52,
                                        double trailingPadding = 16, double verticalPadding = 8,
                                        platform::ui::Color backgroundColor = platform::ui::Color::clear);

// The metrics of the window buttons as laid out in `tree`; a button counts when it is there with
// a width and a height. In full screen nothing is read.
DovuUnifiedTitlebarMetrics dovuMeasureTitlebarMetrics(const platform::ui::LayoutTree& tree, bool isFullScreen,
                                                      double fullscreenLeading = 16, double gap = 14);

} // namespace dovu
