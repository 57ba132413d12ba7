#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Views/View.hpp"

#include <cstdint>

namespace dovu {

enum class DovuUnifiedTitlebarMode : std::uint8_t { unifiedHeader, fullHeightSidebar };

// Where the window buttons sit, so headers and sidebars keep clear of them. Vertical values are
// distances down from the window's top edge.
struct DovuUnifiedTitlebarMetrics {
    double leadingClearance = 93;
    double trafficLightCenterY = 26;
    double trafficLightBottomY = 33;
    double sidebarTopClearance = 37;
    bool isFullScreen = false;

    bool operator==(const DovuUnifiedTitlebarMetrics&) const = default;

    static constexpr double standardHeight = 52;
    static constexpr double fallbackLeadingClearance = 93;
    static constexpr double fullscreenLeadingMargin = 16;
    static constexpr double trafficLightGap = 14;
    static constexpr double sidebarTrafficLightVerticalGap = 14;

    // What nothing measured yet gives: the environment's default.
    static DovuUnifiedTitlebarMetrics defaults() { return {}; }

    // The metrics from measured window buttons; zero measurements fall back to fixed values.
    static DovuUnifiedTitlebarMetrics calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                double trafficLightBottomY, bool isFullScreen,
                                                double fullscreenLeading = fullscreenLeadingMargin,
                                                double gap = trafficLightGap,
                                                double sidebarVerticalGap = sidebarTrafficLightVerticalGap);
};

// The live metrics of the window a view tree is in.
inline const platform::ui::EnvironmentKey<DovuUnifiedTitlebarMetrics> dovuTitlebarMetricsKey{
    DovuUnifiedTitlebarMetrics::defaults()};

// Pads the top of a sidebar's content below the window buttons.
platform::ui::View dovuSidebarTitlebarClearance(const platform::ui::View& content,
                                                const DovuUnifiedTitlebarMetrics& metrics, double extraTop = 0);

namespace DovuDesktopWindowSizing {

// The screen can only lower the preferred minimum, never below 880 x 520.
platform::Size resolveMinimumSize(double preferredMinWidth, double preferredMinHeight, double screenVisibleWidth,
                                  double screenVisibleHeight);

} // namespace DovuDesktopWindowSizing
} // namespace dovu
