#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

View tile(Color color) {
    return View(color).frame(Width{40}, Height{40});
}

TEST(HitTesting, theFrontMostViewTakesTheClick) {
    std::vector<std::string> ran;
    const View view = ZStack({
        Button(tile(Color::white), [&] { ran.push_back("back"); }),
        Button(View(Color::black).frame(Width{20}, Height{20}), [&] { ran.push_back("front"); }),
    });
    const LayoutTree tree = layout(view, {40, 40}, fakeText);
    EXPECT_TRUE(tree.tap({20, 20}));
    EXPECT_TRUE(tree.tap({2, 2}));
    EXPECT_EQ(ran, (std::vector<std::string>{"front", "back"}));
}

TEST(HitTesting, aViewWithoutHitTestingLetsTheClickThrough) {
    int backTaps = 0;
    const auto build = [&](bool blocking) {
        return tile(Color::white).onTap([&] { ++backTaps; }).overlay(tile(Color::black).allowsHitTesting(blocking));
    };
    EXPECT_FALSE(layout(build(true), {40, 40}, fakeText).tap({20, 20}));
    EXPECT_TRUE(layout(build(false), {40, 40}, fakeText).tap({20, 20}));
    EXPECT_EQ(backTaps, 1);
}

TEST(HitTesting, transparentSpaceTakesClicksOnlyWithAContentShape) {
    int taps = 0;
    const auto row = [&](bool shaped) {
        View content = HStack(Spacing{0}, {tile(Color::white), Spacer(), tile(Color::white)}).frame(Width{200});
        if (shaped) {
            content = content.contentShape(Rectangle());
        }
        return content.onTap([&] { ++taps; });
    };
    EXPECT_FALSE(layout(row(false), {200, 40}, fakeText).tap({100, 20}));
    EXPECT_TRUE(layout(row(true), {200, 40}, fakeText).tap({100, 20}));
    EXPECT_TRUE(layout(row(false), {200, 40}, fakeText).tap({10, 20}));
    EXPECT_EQ(taps, 2);
}

TEST(HitTesting, clipsCutTheHitRegion) {
    int taps = 0;
    const LayoutTree tree = layout(tile(Color::white).clip(Circle()).onTap([&] { ++taps; }), {40, 40}, fakeText);
    EXPECT_FALSE(tree.tap({1, 1}));
    EXPECT_TRUE(tree.tap({20, 20}));
    EXPECT_EQ(taps, 1);
}

TEST(HitTesting, tapCountsSelectTheirHandler) {
    std::vector<int> counts;
    const View view = tile(Color::white).onTap([&] { counts.push_back(1); }).onTap([&] { counts.push_back(2); }, 2);
    const LayoutTree tree = layout(view, {40, 40}, fakeText);
    EXPECT_TRUE(tree.tap({5, 5}, 2));
    EXPECT_TRUE(tree.tap({5, 5}, 1));
    EXPECT_FALSE(tree.tap({5, 5}, 3));
    EXPECT_EQ(counts, (std::vector<int>{2, 1}));
}

TEST(HitTesting, helpTextIsFoundUnderThePointer) {
    const LayoutTree tree =
        layout(HStack({Symbol("pin.fill").help("Pin the island"), tile(Color::white)}), {100, 40}, fakeText);
    EXPECT_EQ(tree.helpAt(tree.findSymbol("pin.fill").frame().center()), "Pin the island");
    EXPECT_FALSE(tree.helpAt({99, 39}));
}

TEST(Interaction, aButtonShowsPressedAcrossRebuildsAndRunsOnReleaseOverIt) {
    int clicks = 0;
    Interaction interaction;
    const auto build = [&] {
        return Button(Text("Go").testId("label"), [&] { ++clicks; }).buttonStyle([](const View& label, bool pressed) {
            return label.padding(4)
                .background(Color::white.opacity(pressed ? 0.3 : 0.1))
                .testId(pressed ? "pressed" : "idle");
        });
    };
    const Point center{50, 20};
    LayoutTree tree = layout(build(), {100, 40}, fakeText, interaction.environment());
    EXPECT_TRUE(tree.find(TestId{"idle"}));
    interaction.pointerPressed(tree, center);
    tree = layout(build(), {100, 40}, fakeText, interaction.environment());
    EXPECT_TRUE(tree.find(TestId{"pressed"}));
    EXPECT_TRUE(interaction.pointerReleased(tree, center));
    EXPECT_EQ(clicks, 1);

    interaction.pointerPressed(tree, center);
    EXPECT_FALSE(interaction.pointerReleased(tree, {1, 1}));
    interaction.pointerPressed(tree, center);
    interaction.pointerCancelled();
    EXPECT_FALSE(interaction.state().pressed);
    EXPECT_EQ(clicks, 1);
}

TEST(Interaction, aClickRunsWhatItPressedThoughARebuildMovedItSince) {
    std::vector<std::string> ran;
    bool swapped = false;
    const auto build = [&] {
        View first = Button(tile(Color::white), [&] { ran.push_back("first"); }).id("first");
        View second = Button(tile(Color::black), [&] { ran.push_back("second"); }).id("second");
        return HStack(Spacing{20}, swapped ? std::vector<View>{second, first} : std::vector<View>{first, second})
            .frame(Width{100}, Alignment::leading);
    };
    Interaction interaction;
    const Point pressedAt{20, 20};
    interaction.pointerPressed(layout(build(), {100, 40}, fakeText), pressedAt);
    swapped = true;
    EXPECT_TRUE(interaction.pointerReleased(layout(build(), {100, 40}, fakeText), pressedAt));
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));

    // Pressed on nothing, released over a control that moved under the pointer: nothing runs.
    ran.clear();
    const Point gap{50, 20};
    interaction.pointerPressed(layout(build(), {100, 40}, fakeText), gap);
    EXPECT_FALSE(interaction.pointerReleased(layout(build(), {100, 40}, fakeText), {70, 20}));
    // Pressed on one control, then dragged off it onto another: nothing runs.
    interaction.pointerPressed(layout(build(), {100, 40}, fakeText), pressedAt);
    EXPECT_FALSE(interaction.pointerReleased(layout(build(), {100, 40}, fakeText), {70, 20}));
    EXPECT_TRUE(ran.empty());
}

TEST(Interaction, plainButtonsDimWhilePressed) {
    Interaction interaction;
    const View view = Button(Text("Go"), [] {});
    LayoutTree tree = layout(view, {100, 40}, fakeText, interaction.environment());
    interaction.pointerPressed(tree, tree.findText("Go").frame().center());
    tree = layout(view, {100, 40}, fakeText, interaction.environment());
    EXPECT_DOUBLE_EQ(tree.findText("Go").opacity(), 0.6);
}

TEST(Interaction, hoverEntersAndLeavesOnce) {
    std::vector<std::string> events;
    const View view =
        HStack(Spacing{0},
               {
                   tile(Color::white).onHover([&](bool inside) { events.push_back(inside ? "enter a" : "leave a"); }),
                   tile(Color::white).onHover([&](bool inside) { events.push_back(inside ? "enter b" : "leave b"); }),
               });
    Interaction interaction;
    const LayoutTree tree = layout(view, {80, 40}, fakeText);
    // Only a move that changes the hovered views changes what they show.
    const std::vector<std::pair<std::optional<Point>, bool>> moves{
        {Point{10, 10}, true}, {Point{12, 10}, false}, {Point{13, 12}, false},
        {Point{60, 10}, true}, {std::nullopt, true},   {std::nullopt, false},
    };
    for (const auto& [point, changes] : moves) {
        EXPECT_EQ(interaction.pointerMoved(tree, point), changes) << (point ? point->x : -1);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "leave a", "enter b", "leave b"}));
}

TEST(Interaction, aHoverThatAReaderBuildsForANewSizeIsEntered) {
    std::vector<std::string> events;
    LayoutTree tree =
        layout(GeometryReader([&](Size size) {
                   return size.width < 100 ? tile(Color::black) : tile(Color::black).onHover([&](bool inside) {
                       events.push_back(inside ? "enter" : "leave");
                   });
               }),
               {80, 40}, fakeText);
    Interaction interaction;
    EXPECT_FALSE(interaction.pointerMoved(tree, Point{20, 20}));
    tree.resize({160, 40}, fakeText);
    EXPECT_TRUE(interaction.pointerMoved(tree, Point{21, 20}));
    EXPECT_EQ(events, std::vector<std::string>{"enter"});
}

TEST(Interaction, aHoverThatATimeDrivenViewMakesInPlaceIsEntered) {
    std::vector<std::string> events;
    double now = 0;
    ManualMainQueue queue;
    ViewHost host(
        [&] {
            return HStack(
                Spacing{0},
                {
                    tile(Color::white).onHover([&](bool inside) { events.push_back(inside ? "enter a" : "leave a"); }),
                    TimelineView(TimelineSchedule::periodic(1),
                                 [&](double seconds) {
                                     return seconds < 1 ? tile(Color::black)
                                                        : tile(Color::black).onHover([&](bool inside) {
                                                              events.push_back(inside ? "enter b" : "leave b");
                                                          });
                                 }),
                });
        },
        queue, fakeText, [&] { return now; });
    Interaction interaction;
    const LayoutTree& tree = host.layout({80, 40});
    EXPECT_TRUE(interaction.pointerMoved(tree, Point{10, 10}));
    EXPECT_TRUE(interaction.pointerMoved(tree, Point{60, 10}));
    EXPECT_FALSE(interaction.pointerMoved(tree, Point{62, 10}));
    now = 1;
    ASSERT_EQ(&host.layout({80, 40}), &tree) << "the content was made again in the same tree";
    EXPECT_TRUE(interaction.pointerMoved(tree, Point{62, 12}));
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "leave a", "enter b"}));
}

} // namespace
} // namespace platform::ui

namespace platform::ui {
namespace {

TEST(KeyboardShortcuts, commandShortcutsAnswerToControlAndTheFrontMostWins) {
    std::vector<std::string> ran;
    const View view = ZStack({
        View(Color::black).keyboardShortcut({"f", true}, [&] { ran.push_back("search"); }),
        View(Color::white)
            .keyboardShortcut({"escape"}, [&] { ran.push_back("back escape"); })
            .overlay(View(Color::clear).keyboardShortcut({"escape"}, [&] { ran.push_back("front escape"); })),
        View(Color::clear).allowsHitTesting(false).keyboardShortcut({"return"}, [&] { ran.push_back("return"); }),
    });
    const LayoutTree tree = layout(view, {40, 40}, fakeText);
    EXPECT_TRUE(tree.keyPressed({"f", true}));
    EXPECT_FALSE(tree.keyPressed({"f"}));
    EXPECT_TRUE(tree.keyPressed({"escape"}));
    EXPECT_TRUE(tree.keyPressed({"return"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"search", "front escape", "return"}));
}

} // namespace
} // namespace platform::ui
