#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"

#include <gtest/gtest.h>

#include <cmath>

using notch::NotchCollapsedStyle;
using notch::NotchDisplayMode;
using notch::NotchGeometryCalculator;
using notch::NotchScreenInput;
using platform::Rect;

namespace {

// A 14-inch notched laptop screen as the primary display: the camera housing is 200 points
// wide between two 32-point top areas. Rectangles are top-left based, so the island hangs from y 0.
NotchScreenInput notchedLaptop(double gap = 200, double safeAreaTop = 32, Rect frame = {0, 0, 1512, 982}) {
    const double leftWidth = (frame.width - gap) / 2;
    return NotchScreenInput(frame, {frame.x, frame.y + 32, frame.width, frame.height - 32},
                            Rect{frame.x, frame.y, leftWidth, 32},
                            Rect{frame.x + leftWidth + gap, frame.y, frame.width - leftWidth - gap, 32}, safeAreaTop);
}

NotchScreenInput plainScreen(Rect frame) {
    return NotchScreenInput(frame, frame, std::nullopt, std::nullopt, 0);
}

} // namespace

TEST(NotchGeometryCalculator, notchedScreen) {
    const auto flush = NotchGeometryCalculator::calculate(notchedLaptop(), 460, 188, NotchCollapsedStyle::flushHidden);
    EXPECT_TRUE(flush.hasHardwareNotch);
    EXPECT_EQ(flush.displayMode, NotchDisplayMode::hardwareNotch);
    EXPECT_EQ(flush.screenFrame, (Rect{0, 0, 1512, 982}));
    EXPECT_EQ(flush.notchRect, (Rect{656, 0, 200, 32}));
    EXPECT_EQ(flush.collapsedRect, (Rect{652, 0, 208, 32}));
    EXPECT_EQ(flush.peekRect, (Rect{566, 0, 380, 38}));
    EXPECT_EQ(flush.expandedRect, (Rect{526, 0, 460, 188}));
    EXPECT_EQ(flush.dragTargetRect, (Rect{576, 0, 360, 124}));

    const auto wings = NotchGeometryCalculator::calculate(notchedLaptop(), 600, 244, NotchCollapsedStyle::slimWings);
    EXPECT_EQ(wings.collapsedRect, (Rect{630, 0, 252, 32}));
    EXPECT_EQ(wings.expandedRect, (Rect{456, 0, 600, 244}));
    EXPECT_EQ(wings.notchRect, flush.notchRect);
    EXPECT_EQ(wings.peekRect, flush.peekRect);
    EXPECT_EQ(wings.dragTargetRect, flush.dragTargetRect);
}

TEST(NotchGeometryCalculator, notchGapBoundaries) {
    EXPECT_FALSE(NotchGeometryCalculator::hasHardwareNotch(notchedLaptop(39)));
    const auto narrow =
        NotchGeometryCalculator::calculate(notchedLaptop(40), 460, 188, NotchCollapsedStyle::flushHidden);
    EXPECT_TRUE(narrow.hasHardwareNotch);
    EXPECT_EQ(narrow.notchRect, (Rect{736, 0, 40, 32}));
    EXPECT_EQ(narrow.collapsedRect, (Rect{660, 0, 192, 32}));
    EXPECT_EQ(narrow.peekRect, (Rect{572, 0, 368, 38}));
    // A gap of 60 % of the screen or more is no camera housing.
    EXPECT_TRUE(NotchGeometryCalculator::hasHardwareNotch(notchedLaptop(907)));
    EXPECT_FALSE(NotchGeometryCalculator::hasHardwareNotch(notchedLaptop(908)));

    auto oneArea = notchedLaptop();
    oneArea.auxiliaryTopRight.reset();
    EXPECT_FALSE(NotchGeometryCalculator::hasHardwareNotch(oneArea));
    auto flatArea = notchedLaptop();
    flatArea.auxiliaryTopLeft->height = 0;
    EXPECT_FALSE(NotchGeometryCalculator::hasHardwareNotch(flatArea));
}

TEST(NotchGeometryCalculator, plainScreenFloatsAPill) {
    const auto pill =
        NotchGeometryCalculator::calculate(plainScreen({0, 0, 1920, 1080}), 460, 244, NotchCollapsedStyle::slimWings);
    EXPECT_FALSE(pill.hasHardwareNotch);
    EXPECT_EQ(pill.displayMode, NotchDisplayMode::floatingPill);
    EXPECT_EQ(pill.notchRect, (Rect{876, 6, 168, 26}));
    EXPECT_EQ(pill.collapsedRect, (Rect{866, 6, 188, 28}));
    EXPECT_EQ(pill.peekRect, (Rect{810, 6, 300, 34}));
    EXPECT_EQ(pill.expandedRect, (Rect{730, 6, 460, 244}));
    EXPECT_EQ(pill.dragTargetRect, (Rect{780, 6, 360, 124}));
    EXPECT_EQ(
        NotchGeometryCalculator::calculate(plainScreen({0, 0, 1920, 1080}), 460, 244, NotchCollapsedStyle::flushHidden)
            .collapsedRect,
        (Rect{882, 6, 156, 28}));
}

TEST(NotchGeometryCalculator, screensAwayFromTheOrigin) {
    const auto left = NotchGeometryCalculator::calculate(plainScreen({-1920, 0, 1920, 1080}), 460, 188,
                                                         NotchCollapsedStyle::slimWings);
    for (const Rect& rect :
         {left.notchRect, left.collapsedRect, left.peekRect, left.expandedRect, left.dragTargetRect}) {
        EXPECT_EQ(rect.midX(), -960);
    }
    // A second screen placed below and to the right: everything moves with its frame.
    const auto moved = NotchGeometryCalculator::calculate(notchedLaptop(200, 32, {1920, 300, 1512, 982}), 460, 188,
                                                          NotchCollapsedStyle::flushHidden);
    EXPECT_EQ(moved.notchRect, (Rect{2576, 300, 200, 32}));
    EXPECT_EQ(moved.expandedRect, (Rect{2446, 300, 460, 188}));
}

TEST(NotchGeometryCalculator, roundsHalvesAwayFromZero) {
    const auto pill =
        NotchGeometryCalculator::calculate(plainScreen({0, 0, 1501, 1080}), 460, 188, NotchCollapsedStyle::slimWings);
    EXPECT_EQ(pill.notchRect.x, 667);
}

TEST(NotchGeometryCalculator, tinyScreen) {
    const auto tiny =
        NotchGeometryCalculator::calculate(plainScreen({0, 0, 200, 100}), 460, 188, NotchCollapsedStyle::slimWings);
    EXPECT_EQ(tiny.expandedRect, (Rect{4, 6, 192, 80}));
    EXPECT_EQ(tiny.dragTargetRect, (Rect{4, 6, 192, 80}));
}

TEST(NotchGeometryCalculator, tallSafeAreaMakesTheNotchTaller) {
    const auto tall =
        NotchGeometryCalculator::calculate(notchedLaptop(200, 38), 460, 188, NotchCollapsedStyle::flushHidden);
    EXPECT_EQ(tall.notchRect, (Rect{656, 0, 200, 38}));
    EXPECT_EQ(tall.peekRect.height, 42);
    EXPECT_EQ(NotchScreenInput({}, {}, std::nullopt, std::nullopt, -3).safeAreaTop, 0);
}

TEST(NotchGeometryCalculator, requestedSizesAreClamped) {
    struct Row {
        const char* name;
        double width;
        double height;
        double expectedWidth;
        double expectedHeight;
    };
    const Row rows[] = {
        {"narrowWidth", 300, 188, 360, 188}, {"wideWidth", 700, 188, 660, 188},  {"lowHeight", 460, 100, 460, 164},
        {"highHeight", 460, 400, 460, 320},  {"notANumber", NAN, NAN, 360, 164},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto pill = NotchGeometryCalculator::calculate(plainScreen({0, 0, 1920, 1080}), row.width, row.height,
                                                             NotchCollapsedStyle::slimWings);
        EXPECT_EQ(pill.expandedRect.width, row.expectedWidth);
        EXPECT_EQ(pill.expandedRect.height, row.expectedHeight);
    }
    // A camera housing wider than the requested island widens it to the gap plus 156.
    const auto wide =
        NotchGeometryCalculator::calculate(notchedLaptop(600), 460, 188, NotchCollapsedStyle::flushHidden);
    EXPECT_EQ(wide.expandedRect.width, 756);
}

TEST(NotchGeometryCalculator, visibleFrameHasNoEffect) {
    auto screen = notchedLaptop();
    const auto before = NotchGeometryCalculator::calculate(screen, 460, 188, NotchCollapsedStyle::slimWings);
    screen.visibleFrame = {10, 400, 30, 30};
    EXPECT_EQ(NotchGeometryCalculator::calculate(screen, 460, 188, NotchCollapsedStyle::slimWings), before);
}

TEST(NotchGeometryCalculator, fromSettings) {
    notch::NotchSettings settings;
    settings.expandedWidth = 600;
    settings.densityMode = notch::NotchDensityMode::standard;
    settings.collapsedStyle = NotchCollapsedStyle::slimWings;
    EXPECT_EQ(NotchGeometryCalculator::calculate(notchedLaptop(), settings),
              NotchGeometryCalculator::calculate(notchedLaptop(), 600, 244, NotchCollapsedStyle::slimWings));
    settings.densityMode = notch::NotchDensityMode::minimal;
    EXPECT_EQ(NotchGeometryCalculator::calculate(notchedLaptop(), settings).expandedRect.height, 188);
}
