#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"

#include <algorithm>
#include <cmath>

namespace notch {
namespace {

// The layout rules are written with y growing upwards, a rectangle's top being its largest y.
// This is the one place that converts: a screen's rectangles are measured from the bottom edge
// of that screen (so a primary screen reads exactly as on a y-up desktop) and flipped back.
class UpwardSpace {
public:
    explicit UpwardSpace(const platform::Rect& screen) : m_bottom(screen.maxY()) {}

    platform::Rect toUpward(const platform::Rect& rect) const {
        return {rect.x, m_bottom - rect.y - rect.height, rect.width, rect.height};
    }
    platform::Rect fromUpward(const platform::Rect& rect) const { return toUpward(rect); }

private:
    double m_bottom;
};

class Layout {
public:
    explicit Layout(const platform::Rect& screen) : m_screen(screen) {
        const double margin = screen.width * 0.02;
        m_margin = std::isnan(margin) || margin < 4 ? 4 : std::min(margin, 16.0);
    }

    double width() const { return m_screen.width; }
    double height() const { return m_screen.height; }
    double maxY() const { return m_screen.maxY(); }
    double midX() const { return m_screen.midX(); }
    double usableWidth() const { return std::max(width() - 2 * m_margin, 120.0); }
    double usableHeight() const { return std::max(height() - 40, 80.0); }

    // A rectangle of about the wanted size, centred on `centre` below `top`, kept inside the
    // screen's margins and at least 12 points above its bottom; whole points.
    platform::Rect place(double centre, double top, double wantedWidth, double wantedHeight) const {
        const double placedWidth = std::min(wantedWidth, std::max(width() - 2 * m_margin, 0.0));
        const double placedHeight = std::min(wantedHeight, std::max(height() - 12, 0.0));
        const double low = m_screen.minX() + m_margin;
        const double high = m_screen.maxX() - m_margin - placedWidth;
        double x = m_screen.minX();
        if (low <= high) {
            x = std::min(std::max(centre - placedWidth / 2, low), high);
        }
        double y = std::min(top, m_screen.maxY()) - placedHeight;
        if (y < m_screen.minY() + 12) {
            y = std::min(m_screen.maxY() - placedHeight, m_screen.minY() + 12);
        }
        return {std::round(x), std::round(y), std::round(placedWidth), std::round(placedHeight)};
    }

private:
    platform::Rect m_screen; // upward
    double m_margin;
};

double clampedExpandedWidth(double requested) {
    if (std::isnan(requested) || requested < 360) {
        return 360;
    }
    return std::min(requested, 660.0);
}

double clampedExpandedHeight(double requested) {
    if (std::isnan(requested) || requested < 164) {
        return 164;
    }
    return std::min(requested, 320.0);
}

// The gap between the two top areas when they flank a camera housing.
std::optional<double> notchGap(const platform::Rect& left, const platform::Rect& right, double screenWidth) {
    if (!(left.width > 0 && left.height > 0 && right.width > 0 && right.height > 0)) {
        return std::nullopt;
    }
    const double gap = right.minX() - left.maxX();
    if (gap >= 40 && gap < 0.6 * screenWidth) {
        return gap;
    }
    return std::nullopt;
}

} // namespace

NotchScreenInput::NotchScreenInput(platform::Rect screenFrame, platform::Rect visibleFrame,
                                   std::optional<platform::Rect> auxiliaryTopLeft,
                                   std::optional<platform::Rect> auxiliaryTopRight, double safeAreaTop)
    : screenFrame(screenFrame), visibleFrame(visibleFrame), auxiliaryTopLeft(auxiliaryTopLeft),
      auxiliaryTopRight(auxiliaryTopRight), safeAreaTop(std::isnan(safeAreaTop) || safeAreaTop < 0 ? 0 : safeAreaTop) {}

NotchDisplayGeometry NotchGeometryCalculator::calculate(const NotchScreenInput& screen, double expandedWidth,
                                                        double expandedHeight, NotchCollapsedStyle collapsedStyle) {
    const UpwardSpace space(screen.screenFrame);
    const Layout layout(space.toUpward(screen.screenFrame));
    const double usableWidth = layout.usableWidth();
    const double usableHeight = layout.usableHeight();
    const double expandedHeightPlaced = std::min(clampedExpandedHeight(expandedHeight), usableHeight);
    const double dragTargetHeight = std::min(usableHeight, defaultDragTargetHeight);
    const double requestedWidth = clampedExpandedWidth(expandedWidth);
    const bool slimWings = collapsedStyle == NotchCollapsedStyle::slimWings;

    std::optional<double> gap;
    if (screen.auxiliaryTopLeft && screen.auxiliaryTopRight) {
        gap = notchGap(*screen.auxiliaryTopLeft, *screen.auxiliaryTopRight, layout.width());
    }

    platform::Rect notch, collapsed, peek, expanded, dragTarget;
    if (gap) {
        const platform::Rect left = space.toUpward(*screen.auxiliaryTopLeft);
        const platform::Rect right = space.toUpward(*screen.auxiliaryTopRight);
        const double notchHeight =
            std::min(std::max({left.height, right.height, screen.safeAreaTop, 24.0}), usableHeight);
        notch = {left.maxX(), layout.maxY() - notchHeight, *gap, notchHeight};
        const double centre = notch.midX();
        const double top = layout.maxY();
        const double collapsedWidth = slimWings ? std::max(*gap + 52, 236.0) : std::max(*gap + 8, 192.0);
        collapsed = layout.place(centre, top, std::min(collapsedWidth, usableWidth), notchHeight);
        peek = layout.place(centre, top, std::min(std::max(*gap + 180, 368.0), usableWidth),
                            std::min(std::max(notchHeight + 4, 38.0), usableHeight));
        const double width = std::min(std::max(*gap + 156, requestedWidth), usableWidth);
        expanded = layout.place(centre, top, width, expandedHeightPlaced);
        dragTarget = layout.place(centre, top, std::min(width, defaultDragTargetWidth), dragTargetHeight);
    } else {
        const double centre = layout.midX();
        const double top = layout.maxY() - floatingPillTopInset;
        notch = layout.place(centre, top, std::min(usableWidth, 168.0), 26);
        collapsed = layout.place(centre, top, std::min(usableWidth, slimWings ? 188.0 : 156.0), 28);
        peek = layout.place(centre, top, std::min(usableWidth, 300.0), 34);
        const double width = std::min(requestedWidth, usableWidth);
        expanded = layout.place(centre, top, width, expandedHeightPlaced);
        dragTarget = layout.place(centre, top, std::min(width, defaultDragTargetWidth), dragTargetHeight);
    }

    return NotchDisplayGeometry(screen.screenFrame, space.fromUpward(notch), gap.has_value(),
                                space.fromUpward(collapsed), space.fromUpward(peek), space.fromUpward(expanded),
                                space.fromUpward(dragTarget),
                                gap ? NotchDisplayMode::hardwareNotch : NotchDisplayMode::floatingPill);
}

NotchDisplayGeometry NotchGeometryCalculator::calculate(const NotchScreenInput& screen, const NotchSettings& settings) {
    return calculate(screen, settings.expandedWidth, expandedHeight(settings.densityMode), settings.collapsedStyle);
}

bool NotchGeometryCalculator::hasHardwareNotch(const NotchScreenInput& screen) {
    return calculate(screen, defaultExpandedWidth, defaultExpandedHeight, NotchCollapsedStyle::flushHidden)
        .hasHardwareNotch;
}

} // namespace notch
