#include "ViruVor/Design/Chrome/DovuUnifiedTitlebarMetrics.hpp"

#include <algorithm>
#include <cmath>

namespace dovu {

DovuUnifiedTitlebarMetrics DovuUnifiedTitlebarMetrics::calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                                 double trafficLightBottomY, bool isFullScreen,
                                                                 double fullscreenLeading, double gap,
                                                                 double sidebarVerticalGap) {
    if (isFullScreen) {
        return {fullscreenLeading, 26, 0, fullscreenLeading, true};
    }
    const double bottom = trafficLightBottomY > 0 ? trafficLightBottomY : 23;
    return {trafficLightMaxX > 0 ? std::ceil(trafficLightMaxX + gap) : fallbackLeadingClearance,
            trafficLightCenterY > 0 ? trafficLightCenterY : 26, bottom, std::ceil(bottom + sidebarVerticalGap), false};
}

platform::ui::View dovuSidebarTitlebarClearance(const platform::ui::View& content,
                                                const DovuUnifiedTitlebarMetrics& metrics, double extraTop) {
    return content.padding(platform::ui::Edges::top, metrics.sidebarTopClearance + extraTop);
}

namespace DovuDesktopWindowSizing {

platform::Size resolveMinimumSize(double preferredMinWidth, double preferredMinHeight, double screenVisibleWidth,
                                  double screenVisibleHeight) {
    return {std::min(preferredMinWidth, std::max(std::floor(screenVisibleWidth - 24), 880.0)),
            std::min(preferredMinHeight, std::max(std::floor(screenVisibleHeight - 40), 520.0))};
}

} // namespace DovuDesktopWindowSizing
} // namespace dovu
