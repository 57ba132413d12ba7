#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

View rows(int count, std::vector<int>* tapped = nullptr) {
    std::vector<int> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(i);
    }
    return VStack(
        Spacing{0},
        {ForEach(
            items, [](int i) { return i; },
            [tapped](int i) {
                return View(Color::white).frame(Height{20}).testId("row" + std::to_string(i)).onTap([tapped, i] {
                    if (tapped) {
                        tapped->push_back(i);
                    }
                });
            })});
}

TEST(ScrollView, wheelMovesTheContentWithinItsExtent) {
    Interaction interaction;
    const View view = ScrollView(rows(20));
    LayoutTree tree = layout(view, {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(tree.find(TestId{"row0"}).frame(), (Rect{0, 0, 100, 20}));

    EXPECT_TRUE(interaction.scrollWheel(tree, {50, 50}, 0, 50));
    tree = layout(view, {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(tree.find(TestId{"row0"}).frame().y, -50);

    interaction.scrollWheel(tree, {50, 50}, 0, 1000);
    tree = layout(view, {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(tree.find(TestId{"row19"}).frame().maxY(), 100);
    EXPECT_FALSE(interaction.scrollWheel(tree, {50, 50}, 0, 10));
    EXPECT_FALSE(interaction.scrollWheel(tree, {150, 50}, 0, -10));
}

TEST(ScrollView, clicksOutsideTheViewportDoNotReachHiddenRows) {
    std::vector<int> tapped;
    const View view =
        VStack(Spacing{0}, {ScrollView(rows(20, &tapped)).frame(Height{100}), View(Color::black).frame(Height{50})});
    const LayoutTree tree = layout(view, {100, 150}, fakeText);
    EXPECT_TRUE(tree.tap({50, 10}));
    EXPECT_FALSE(tree.tap({50, 120}));
    EXPECT_EQ(tapped, (std::vector<int>{0}));
}

TEST(ScrollView, showsAnIndicatorOnlyWhenTheContentOverflows) {
    const auto fills = [](const View& view) {
        const DisplayList list = layout(view, {100, 100}, fakeText).displayList();
        int count = 0;
        for (const DisplayCommand& command : list.commands()) {
            count += std::holds_alternative<draw::FillPath>(command.operation) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(fills(ScrollView(rows(20))), 21);
    EXPECT_EQ(fills(ScrollView(rows(20), Axis::vertical, false)), 20);
    EXPECT_EQ(fills(ScrollView(rows(3))), 3);
}

TEST(ScrollView, draggingTheIndicatorScrollsInProportionAndClicksNoRow) {
    std::vector<int> tapped;
    Interaction interaction;
    const View view = ScrollView(rows(20, &tapped));
    LayoutTree tree = layout(view, {100, 100}, fakeText, interaction.environment());
    // 400 points of content in 100: a 25-point indicator on a 75-point track, 4 points of content per point.
    interaction.pointerPressed(tree, {97, 12});
    interaction.pointerMoved(tree, Point{60, 42});
    tree = layout(view, {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(tree.find(TestId{"row0"}).frame().y, -120);
    interaction.pointerMoved(tree, Point{60, 400});
    EXPECT_FALSE(interaction.pointerReleased(tree, {60, 400}));
    tree = layout(view, {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(tree.find(TestId{"row19"}).frame().maxY(), 100);
    interaction.pointerMoved(tree, Point{60, 0});
    EXPECT_EQ(interaction.state().scrollOffsets.begin()->second, 300);
    EXPECT_TRUE(tapped.empty());
}

} // namespace
} // namespace platform::ui
