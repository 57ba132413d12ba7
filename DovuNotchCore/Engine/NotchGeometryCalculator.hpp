#pragma once

#include "DovuNotchCore/Models/NotchAppearance.hpp"
#include "DovuNotchCore/Models/NotchDisplayGeometry.hpp"
#include "DovuNotchCore/Models/NotchSettings.hpp"
#include "Platform/Core/Geometry/Geometry.hpp"

#include <optional>

namespace notch {

// The facts of one screen that the island's layout needs, in screen coordinates (top-left
// origin, y down). Linux screens report no camera housing; tests and a configured test notch
// describe one with the two top areas that flank it.
struct NotchScreenInput {
    platform::Rect screenFrame;
    platform::Rect visibleFrame; // carried along, not used by the layout
    std::optional<platform::Rect> auxiliaryTopLeft;
    std::optional<platform::Rect> auxiliaryTopRight;
    double safeAreaTop = 0;

    NotchScreenInput() = default;
    // A negative or non-number safe-area inset is stored as 0.
    NotchScreenInput(platform::Rect screenFrame, platform::Rect visibleFrame,
                     std::optional<platform::Rect> auxiliaryTopLeft, std::optional<platform::Rect> auxiliaryTopRight,
                     double safeAreaTop);

    bool operator==(const NotchScreenInput&) const = default;
};

// Lays the island out on one screen: over the camera notch when there is one, else as a pill
// floating just below the top edge. Pure arithmetic; the same input gives the same geometry.
struct NotchGeometryCalculator {
    static constexpr double defaultExpandedWidth = 460;
    static constexpr double defaultExpandedHeight = 188;
    static constexpr double defaultDragTargetWidth = NotchDisplayGeometry::defaultDragTargetWidth;
    static constexpr double defaultDragTargetHeight = NotchDisplayGeometry::defaultDragTargetHeight;
    static constexpr double floatingPillTopInset = 6;

    static NotchDisplayGeometry calculate(const NotchScreenInput& screen, double expandedWidth, double expandedHeight,
                                          NotchCollapsedStyle collapsedStyle);
    // With the settings' expanded width, the height of their density and their collapsed style.
    static NotchDisplayGeometry calculate(const NotchScreenInput& screen, const NotchSettings& settings);
    static bool hasHardwareNotch(const NotchScreenInput& screen);
};

} // namespace notch
