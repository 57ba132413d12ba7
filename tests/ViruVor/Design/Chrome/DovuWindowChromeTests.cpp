#include "ViruVor/Design/Chrome/DovuUnifiedTitlebarWindow.hpp"
#include "ViruVor/Design/Chrome/DovuWindowChrome.hpp"

#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "fakes/FakeScreenList.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;
using Metrics = DovuUnifiedTitlebarMetrics;
using platform::Point;

const platform::ui::test::FakeTextSystem fakeText;

struct RecordingControls final : DovuWindowControls {
    void close() override { calls.push_back("close"); }
    void minimize() override { calls.push_back("minimize"); }
    void toggleZoom() override { calls.push_back("zoom"); }
    void startMove() override { calls.push_back("move"); }
    std::vector<std::string> calls;
};

TEST(DovuWindowDragArea, DoubleClickRunsTheStoredTitleBarAction) {
    struct Row {
        const char* name;
        std::optional<std::string> stored;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"unset", std::nullopt, {"zoom"}},
        {"maximize", "Maximize", {"zoom"}},
        {"unknown", "Fill", {"zoom"}},
        {"minimize", "Minimize", {"minimize"}},
        {"none", "None", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto controls = std::make_shared<RecordingControls>();
        const DovuWindowDragArea area{controls, [&] { return dovuTitlebarDoubleClickAction(row.stored); }};
        const auto tree = layout(area.body(), {300, 52}, fakeText);
        EXPECT_FALSE(tree.tap({150, 26}, 1));
        tree.tap({150, 26}, 2);
        EXPECT_EQ(controls->calls, row.expected);
    }
}

TEST(DovuWindowDragArea, MovesTheWindowOnceThePointerMoves) {
    auto controls = std::make_shared<RecordingControls>();
    const auto tree = layout(DovuWindowDragArea{controls}.body(), {300, 52}, fakeText);
    Interaction interaction;
    interaction.pointerPressed(tree, {100, 20});
    interaction.pointerMoved(tree, Point{101, 21});
    EXPECT_TRUE(controls->calls.empty()) << "a click that barely moves stays a click";
    interaction.pointerMoved(tree, Point{104, 20});
    EXPECT_EQ(controls->calls, std::vector<std::string>{"move"});
}

TEST(DovuWindowButtons, MeasuredMetricsFollowTheModeAndFullScreen) {
    struct Row {
        const char* name;
        DovuUnifiedTitlebarMode mode;
        bool fullScreen;
        Metrics expected;
    };
    const Row rows[] = {
        {"unifiedHeader", DovuUnifiedTitlebarMode::unifiedHeader, false, {75, 26, 33, 47, false}},
        {"fullHeightSidebar", DovuUnifiedTitlebarMode::fullHeightSidebar, false, {75, 16, 23, 37, false}},
        {"fullScreen", DovuUnifiedTitlebarMode::fullHeightSidebar, true, {16, 26, 0, 16, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Metrics shown = row.fullScreen ? Metrics::calculate(0, 0, 0, true) : Metrics::defaults();
        const auto tree =
            layout(dovuUnifiedTitlebarContent(View(Color::black), row.mode, shown, nullptr), {800, 600}, fakeText);
        EXPECT_EQ(dovuMeasureTitlebarMetrics(tree, row.fullScreen), row.expected);
        EXPECT_EQ(static_cast<bool>(tree.find(TestId{std::string(dovuCloseButtonId)})), !row.fullScreen);
    }
    const auto bare = layout(View(Color::black), {800, 600}, fakeText);
    EXPECT_EQ(dovuMeasureTitlebarMetrics(bare, false), (Metrics{93, 26, 23, 37, false}));
}

TEST(DovuWindowButtons, EachButtonRunsItsWindowCommand) {
    auto controls = std::make_shared<RecordingControls>();
    const auto tree = layout(dovuUnifiedTitlebarContent(View(Color::black), DovuUnifiedTitlebarMode::unifiedHeader,
                                                        Metrics::defaults(), controls),
                             {800, 600}, fakeText);
    for (const std::string_view id : {dovuCloseButtonId, dovuMinimizeButtonId, dovuZoomButtonId}) {
        EXPECT_TRUE(tree.tap(tree.find(TestId{std::string(id)}).frame().center()));
    }
    EXPECT_EQ(controls->calls, (std::vector<std::string>{"close", "minimize", "zoom"}));
}

TEST(DovuUnifiedHeaderBar, ClearsTheButtonsAndDragsWhereNoControlTakesTheClick) {
    auto controls = std::make_shared<RecordingControls>();
    int pressed = 0;
    const Metrics metrics{80, 26, 33, 47, false};
    const auto header = dovuUnifiedHeaderBar(
        HStack({Button(Text("Share"), [&] { ++pressed; }).testId("share"), Spacer()}), metrics, controls, 52, 12, 8);
    const auto tree = layout(VStack(Spacing{0}, {header.testId("header"), Spacer()}), {600, 400}, fakeText);
    EXPECT_EQ(tree.find(TestId{"header"}).frame().height, 52);
    EXPECT_EQ(tree.find(TestId{"share"}).frame().x, 80);

    EXPECT_TRUE(tree.tap(tree.find(TestId{"share"}).frame().center()));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(tree.tap({400, 26}, 2));
    EXPECT_EQ(controls->calls, std::vector<std::string>{"zoom"});
    EXPECT_TRUE(tree.dragTarget({400, 26}));
}

TEST(DovuUnifiedTitlebarWindow, HidesTheSystemTitleBarAndReportsOnlyChanges) {
    std::unique_ptr<DovuUnifiedTitlebarWindow> titlebar;
    HostingWindow window({.kind = WindowKind::titled, .title = "Studio"},
                         [&] { return titlebar ? titlebar->body(View(Color::black)) : View(); });
    titlebar = std::make_unique<DovuUnifiedTitlebarWindow>(window, DovuUnifiedTitlebarMode::fullHeightSidebar);
    EXPECT_TRUE(window.qtWidget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(titlebar->metrics(), Metrics::defaults());

    std::vector<Metrics> reported;
    titlebar->onMetricsChange = [&](const Metrics& metrics) { reported.push_back(metrics); };
    window.setFrame({0, 0, 900, 600});
    titlebar->reportCurrentMetrics();
    window.setFrame({0, 0, 1000, 700});
    titlebar->reportCurrentMetrics();
    EXPECT_EQ(reported, std::vector<Metrics>{(Metrics{75, 16, 23, 37, false})});
    EXPECT_EQ(titlebar->metrics(), (Metrics{75, 16, 23, 37, false}));
}

TEST(DovuDesktopMinimumSize, SetsTheMinimumFromTheWindowsScreen) {
    HostingWindow window({.kind = WindowKind::titled}, [] { return View(); });
    window.setFrame({100, 100, 1000, 600});
    ScreenDescription screen;
    screen.frame = {0, 0, 1280, 830};
    screen.visibleFrame = {0, 30, 1280, 800};
    const fakes::FakeScreenList screens({screen});
    EXPECT_EQ(dovuApplyDesktopMinimumSize(window, screens, 1200, 900, true), (platform::Size{1200, 760}));
    EXPECT_EQ(window.qtWidget()->minimumSize(), QSize(1200, 760));
    EXPECT_EQ(window.frame(), (platform::Rect{100, 100, 1200, 760})) << "grown in place";

    const fakes::FakeScreenList none;
    EXPECT_EQ(dovuApplyDesktopMinimumSize(window, none, 5000, 5000, false), (platform::Size{1416, 860}));
}

TEST(DovuUnifiedTitlebar, RendersAsTheStoredImage) {
    const Metrics metrics{75, 16, 23, 37, false};
    const auto sidebar =
        VStack(
            HAlign::leading, Spacing{6},
            {
                dovuSidebarTitlebarClearance(
                    Text("Library").font(Font::system(13, Weight::semibold)).foreground(DovuGlassTokens::textPrimary),
                    metrics, 4),
                Text("Recent").font(Font::system(12)).foreground(DovuGlassTokens::textSecondary),
                Spacer(),
            })
            .padding(Edges::horizontal, 14)
            .frame(Frame{.minWidth = 150, .maxWidth = 150, .maxHeight = infinity, .alignment = Alignment::topLeading})
            .background(View(Color::hex(0x10202C)));
    const auto detail =
        VStack(Spacing{0},
               {
                   dovuUnifiedHeaderBar(Text("Overview")
                                            .font(Font::system(13, Weight::semibold))
                                            .foreground(DovuGlassTokens::textPrimary)
                                            .frame(Frame::fillWidth(Alignment::leading)),
                                        {16, 16, 23, 37, false}, nullptr, 44, 12, 8, Color::hex(0x1C3D52)),
                   Spacer(),
               })
            .background(View(Color::hex(0x153445)));
    const auto window = dovuUnifiedTitlebarContent(HStack(Spacing{0}, {sidebar, detail}),
                                                   DovuUnifiedTitlebarMode::fullHeightSidebar, metrics, nullptr);
    test::expectMatchesGolden(window, {360, 120}, "unified-titlebar");
}

} // namespace
} // namespace dovu
