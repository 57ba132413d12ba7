#pragma once

#include "ViruVor/Design/Chrome/DovuWindowChrome.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class HostingWindow;
class ScreenList;
} // namespace platform::ui

namespace dovu {

// A titled hosting window with the suite's unified title bar: the window manager's title bar is
// hidden, ours is drawn by body(), and the metrics of the drawn window buttons are measured
// again whenever the window enters or leaves full screen, so the content keeps clear of them.
class DovuUnifiedTitlebarWindow {
public:
    DovuUnifiedTitlebarWindow(platform::ui::HostingWindow& window, DovuUnifiedTitlebarMode mode,
                              double fullscreenLeading = DovuUnifiedTitlebarMetrics::fullscreenLeadingMargin,
                              double trafficLightGap = DovuUnifiedTitlebarMetrics::trafficLightGap);
    ~DovuUnifiedTitlebarWindow();
    DovuUnifiedTitlebarWindow(const DovuUnifiedTitlebarWindow&) = delete;
    DovuUnifiedTitlebarWindow& operator=(const DovuUnifiedTitlebarWindow&) = delete;

    // The window's content under the title bar; call it from the window's builder.
    platform::ui::View body(const platform::ui::View& content) const;
    // The default metrics until the first measurement.
    const DovuUnifiedTitlebarMetrics& metrics() const { return m_metrics; }
    const std::shared_ptr<DovuWindowControls>& controls() const { return m_controls; }

    // Measures the drawn buttons in the window's layout now; a change is kept, reported and the
    // window rebuilt. Call it once the window's builder can reach this object.
    void reportCurrentMetrics();
    std::function<void(const DovuUnifiedTitlebarMetrics&)> onMetricsChange;

private:
    platform::ui::HostingWindow& m_window;
    DovuUnifiedTitlebarMode m_mode;
    double m_fullscreenLeading;
    double m_trafficLightGap;
    DovuUnifiedTitlebarMetrics m_metrics;
    std::optional<DovuUnifiedTitlebarMetrics> m_lastReported;
    std::shared_ptr<DovuWindowControls> m_controls;
    std::function<void()> m_previousStateHandler;
};

// Sets the window's minimum size from the preferred one and its screen's visible area (the
// screen under its centre, else the primary one, else 1440 x 900), growing the frame to it when
// asked; answers the minimum size.
platform::Size dovuApplyDesktopMinimumSize(platform::ui::HostingWindow& window, const platform::ui::ScreenList& screens,
                                           double preferredMinWidth, double preferredMinHeight,
                                           bool expandCurrentFrameIfSmaller);

} // namespace dovu
