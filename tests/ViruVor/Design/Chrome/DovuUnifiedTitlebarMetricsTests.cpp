#include "ViruVor/Design/Chrome/DovuUnifiedTitlebarMetrics.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;
using Metrics = DovuUnifiedTitlebarMetrics;

TEST(DovuUnifiedTitlebarMetrics, CalculatesFromTheMeasuredButtons) {
    struct Row {
        const char* name;
        double maxX, centerY, bottomY;
        bool fullScreen;
        Metrics expected;
    };
    const Row rows[] = {
        {"measured", 68.5, 18, 25.2, false, {83, 18, 25.2, 40, false}},
        {"nothingMeasured", 0, 0, 0, false, {93, 26, 23, 37, false}},
        {"fullScreen", 68.5, 18, 25, true, {16, 26, 0, 16, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Metrics::calculate(row.maxX, row.centerY, row.bottomY, row.fullScreen), row.expected);
    }
    EXPECT_EQ(Metrics::calculate(10, 0, 0, true, 22), (Metrics{22, 26, 0, 22, true}));
}

TEST(DovuUnifiedTitlebarMetrics, DefaultsDifferFromTheUnmeasuredFallbackInTheBottom) {
    EXPECT_EQ(Metrics::defaults(), (Metrics{93, 26, 33, 37, false}));
    EXPECT_EQ(Metrics::calculate(0, 0, 0, false).trafficLightBottomY, 23);
}

TEST(DovuDesktopWindowSizing, TheScreenOnlyLowersThePreferredMinimum) {
    struct Row {
        const char* name;
        double width, height, screenWidth, screenHeight;
        platform::Size expected;
    };
    const Row rows[] = {
        {"largeScreen", 1100, 700, 2560, 1400, {1100, 700}},
        {"smallScreen", 1100, 700, 1000.6, 640.9, {976, 600}},
        {"tinyScreen", 1100, 700, 600, 400, {880, 520}},
        {"smallPreference", 600, 400, 600, 400, {600, 400}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuDesktopWindowSizing::resolveMinimumSize(row.width, row.height, row.screenWidth, row.screenHeight),
                  row.expected);
    }
}

TEST(DovuSidebarTitlebarClearance, PadsBelowTheButtons) {
    const platform::ui::test::FakeTextSystem fakeText;
    const auto tree = layout(VStack({dovuSidebarTitlebarClearance(View(Color::white).frame(Height{10}).testId("header"),
                                                                  Metrics::defaults(), 4),
                                     Spacer()}),
                             {200, 200}, fakeText);
    EXPECT_EQ(tree.find(TestId{"header"}).frame().y, 41);
}

} // namespace
} // namespace dovu
