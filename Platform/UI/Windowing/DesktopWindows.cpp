#include "Platform/UI/Windowing/DesktopWindows.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

constexpr double fullScreenTolerance = 2;

bool within(double a, double b) {
    return std::abs(a - b) <= fullScreenTolerance;
}

} // namespace

bool coversScreen(const std::vector<DesktopWindow>& windows, const ScreenDescription& screen) {
    const Rect& target = screen.frame;
    return std::any_of(windows.begin(), windows.end(), [&](const DesktopWindow& window) {
        if (window.ownedByThisProcess || window.isDesktopElement || window.isHidden) {
            return false;
        }
        const Rect& frame = window.frame;
        return within(frame.x, target.x) && within(frame.y, target.y) && within(frame.width, target.width) &&
               within(frame.height, target.height);
    });
}

Subscription DesktopWindows::followPointerOver(std::uint32_t, std::function<void(bool)>) {
    return {};
}

} // namespace platform::ui
