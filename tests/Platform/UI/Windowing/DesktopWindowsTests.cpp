#include "Platform/UI/Windowing/DesktopWindows.hpp"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(DesktopWindows, aWindowCountsAsFullScreenOnlyWhenItIsAnotherProgramsAndCoversTheScreen) {
    const ScreenDescription screen{.name = "right", .frame = {1920, 0, 1280, 800}};
    struct Case {
        const char* name;
        DesktopWindow window;
        bool expected;
    };
    const Case cases[] = {
        {"exact frame", {.frame = {1920, 0, 1280, 800}}, true},
        {"two points off on every edge", {.frame = {1922, 2, 1278, 798}}, true},
        {"three points narrower", {.frame = {1920, 0, 1277, 800}}, false},
        {"three points lower", {.frame = {1920, 3, 1280, 800}}, false},
        {"full screen on the other display", {.frame = {0, 0, 1920, 1080}}, false},
        {"our own window", {.frame = {1920, 0, 1280, 800}, .ownedByThisProcess = true}, false},
        {"the desktop background", {.frame = {1920, 0, 1280, 800}, .isDesktopElement = true}, false},
        {"minimised or on another workspace", {.frame = {1920, 0, 1280, 800}, .isHidden = true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coversScreen({c.window}, screen), c.expected);
    }
    EXPECT_TRUE(coversScreen({cases[5].window, cases[0].window}, screen)) << "any covering window is enough";
    EXPECT_FALSE(coversScreen({}, screen));
}

} // namespace
} // namespace platform::ui
