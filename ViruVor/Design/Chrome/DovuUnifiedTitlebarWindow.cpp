#include "ViruVor/Design/Chrome/DovuUnifiedTitlebarWindow.hpp"

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Windowing/ScreenList.hpp"

#include <algorithm>

namespace dovu {

namespace {

class HostingWindowControls final : public DovuWindowControls {
public:
    explicit HostingWindowControls(platform::ui::HostingWindow& window) : m_window(window) {}
    void close() override { m_window.hide(); }
    void minimize() override { m_window.minimize(); }
    void toggleZoom() override { m_window.toggleZoom(); }
    void startMove() override { m_window.startMove(); }

private:
    platform::ui::HostingWindow& m_window;
};

} // namespace

DovuUnifiedTitlebarWindow::DovuUnifiedTitlebarWindow(platform::ui::HostingWindow& window, DovuUnifiedTitlebarMode mode,
                                                     double fullscreenLeading, double trafficLightGap)
    : m_window(window), m_mode(mode), m_fullscreenLeading(fullscreenLeading), m_trafficLightGap(trafficLightGap),
      m_controls(std::make_shared<HostingWindowControls>(window)) {
    m_window.setDrawsOwnTitleBar(true);
    m_previousStateHandler = std::move(m_window.onWindowStateChanged);
    m_window.onWindowStateChanged = [this] {
        if (m_previousStateHandler) {
            m_previousStateHandler();
        }
        reportCurrentMetrics();
    };
}

DovuUnifiedTitlebarWindow::~DovuUnifiedTitlebarWindow() {
    m_window.onWindowStateChanged = std::move(m_previousStateHandler);
}

platform::ui::View DovuUnifiedTitlebarWindow::body(const platform::ui::View& content) const {
    return dovuUnifiedTitlebarContent(content, m_mode, m_metrics, m_controls);
}

void DovuUnifiedTitlebarWindow::reportCurrentMetrics() {
    const DovuUnifiedTitlebarMetrics measured = dovuMeasureTitlebarMetrics(
        m_window.layoutNow(), m_window.isFullScreen(), m_fullscreenLeading, m_trafficLightGap);
    if (m_lastReported == measured) {
        return;
    }
    m_lastReported = measured;
    m_metrics = measured;
    if (onMetricsChange) {
        onMetricsChange(measured);
    }
    m_window.invalidate();
}

platform::Size dovuApplyDesktopMinimumSize(platform::ui::HostingWindow& window, const platform::ui::ScreenList& screens,
                                           double preferredMinWidth, double preferredMinHeight,
                                           bool expandCurrentFrameIfSmaller) {
    const platform::Rect frame = window.frame();
    const auto screen = screens.screenContaining({frame.x + frame.width / 2, frame.y + frame.height / 2});
    const platform::Rect visible = screen ? screen->visibleFrame : platform::Rect{0, 0, 1440, 900};
    const platform::Size minimum = DovuDesktopWindowSizing::resolveMinimumSize(preferredMinWidth, preferredMinHeight,
                                                                               visible.width, visible.height);
    constexpr double unlimited = 16777215;
    window.setSizeLimits(minimum, {unlimited, unlimited});
    if (expandCurrentFrameIfSmaller && (frame.width < minimum.width || frame.height < minimum.height)) {
        window.setFrame(
            {frame.x, frame.y, std::max(frame.width, minimum.width), std::max(frame.height, minimum.height)});
    }
    return minimum;
}

} // namespace dovu
