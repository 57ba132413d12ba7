#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

std::vector<int> numbers(int count) {
    std::vector<int> items(static_cast<std::size_t>(count));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

std::vector<int> builtRows(const LayoutTree& tree) {
    std::vector<int> rows;
    for (const ElementRef& row : tree.findAll([](const Element& e) {
             const auto* id = dynamic_cast<const TestIdNode*>(e.node.get());
             return id && id->name().rfind("row", 0) == 0;
         })) {
        rows.push_back(std::stoi(dynamic_cast<const TestIdNode&>(*row.element()->node).name().substr(3)));
    }
    return rows;
}

// A thousand rows of 20 points with 4 between them, each counting how often it was built.
struct Rows {
    int built = 0;
    std::vector<int> tapped;

    View list() {
        return ScrollView(LazyVStack(HAlign::leading, Spacing{4},
                                     LazyForEach(
                                         numbers(1000), [](int i) { return i; },
                                         [this](int i) {
                                             ++built;
                                             return View(Color::white)
                                                 .frame(Width{50}, Height{20})
                                                 .testId("row" + std::to_string(i))
                                                 .onTap([this, i] { tapped.push_back(i); });
                                         })));
    }
};

TEST(LazyVStack, buildsOnlyTheRowsInViewOfItsScrollView) {
    Rows rows;
    Interaction interaction;
    LayoutTree tree = layout(rows.list(), {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(builtRows(tree), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_LT(rows.built, 10);
    EXPECT_EQ(tree.find(TestId{"row1"}).frame(), (Rect{0, 24, 50, 20}));

    // The content is as long as a thousand first rows: the wheel reaches the last one.
    EXPECT_TRUE(interaction.scrollWheel(tree, {50, 50}, 0, 2400));
    tree = layout(rows.list(), {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(builtRows(tree), (std::vector<int>{100, 101, 102, 103, 104}));
    EXPECT_EQ(tree.find(TestId{"row100"}).frame().y, 0);
    EXPECT_TRUE(tree.tap({10, 30}));
    EXPECT_EQ(rows.tapped, std::vector<int>{101});

    interaction.scrollWheel(tree, {50, 50}, 0, 1e9);
    tree = layout(rows.list(), {100, 100}, fakeText, interaction.environment());
    EXPECT_EQ(builtRows(tree).back(), 999);
    EXPECT_DOUBLE_EQ(tree.find(TestId{"row999"}).frame().maxY(), 100);
    EXPECT_LT(rows.built, 40);
}

TEST(LazyVStack, rowsAppearAndDisappearAsTheyScrollInAndOutOfView) {
    std::vector<int> appeared;
    std::vector<int> disappeared;
    Interaction interaction;
    ManualMainQueue queue;
    ViewHost host(
        [&] {
            return ScrollView(LazyVStack(HAlign::leading, Spacing{0},
                                         LazyForEach(
                                             numbers(1000), [](int i) { return i; },
                                             [&](int i) {
                                                 return View(Color::white)
                                                     .frame(Height{25})
                                                     .onAppear([&, i] { appeared.push_back(i); })
                                                     .onDisappear([&, i] { disappeared.push_back(i); });
                                             })));
        },
        queue, fakeText);
    const LayoutTree& first = host.layout({100, 100}, interaction.environment());
    EXPECT_EQ(appeared, (std::vector<int>{0, 1, 2, 3}));

    interaction.scrollWheel(first, {50, 50}, 0, 2500);
    host.invalidate();
    host.layout({100, 100}, interaction.environment());
    EXPECT_EQ(appeared, (std::vector<int>{0, 1, 2, 3, 100, 101, 102, 103}));
    // The first row, measured for the estimate of the others, counts as gone too.
    EXPECT_EQ(disappeared, (std::vector<int>{0, 1, 2, 3}));
}

TEST(LazyVStack, outsideAScrollViewLaysOutLikeAStackAcrossTheWidthOffered) {
    const View stack = LazyVStack(HAlign::trailing, Spacing{2},
                                  LazyContent::of({View(Color::white).frame(Width{10}, Height{5}).testId("a"),
                                                   If(false, [] { return View(Color::black); }),
                                                   View(Color::white).frame(Width{20}, Height{30}).testId("b")}));
    const LayoutTree tree = layout(stack.frame(Frame::fill(Alignment::topLeading)), {100, 100}, fakeText);
    EXPECT_EQ(tree.find(TestId{"a"}).frame(), (Rect{90, 0, 10, 5}));
    EXPECT_EQ(tree.find(TestId{"b"}).frame(), (Rect{80, 7, 20, 30}));
}

TEST(LazyHStack, buildsOnlyTheColumnsInViewOfAHorizontalScrollView) {
    const View strip = ScrollView(
        LazyHStack(VAlign::top, Spacing{0},
                   LazyForEach(
                       numbers(500), [](int i) { return i; },
                       [](int i) {
                           return View(Color::white).frame(Width{25}, Height{10}).testId("row" + std::to_string(i));
                       })),
        Axis::horizontal);
    const LayoutTree tree = layout(strip, {100, 40}, fakeText);
    EXPECT_EQ(builtRows(tree), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tree.find(TestId{"row3"}).frame(), (Rect{75, 0, 25, 10}));
}

TEST(GridTracks, adaptiveAndFlexibleColumnsShareTheWidth) {
    struct Row {
        const char* name;
        std::vector<GridItem> items;
        double width;
        std::vector<double> lengths;
    };
    const GridItem gauges = GridItem::adaptive(256, infinity, 14);
    const GridItem tiles = GridItem::adaptive(155);
    for (const Row& row : {
             Row{"twoGaugesSideBySide", {gauges}, 526, {256, 256}},
             Row{"gaugesStackBelow", {gauges}, 525, {525}},
             Row{"fourTiles", {tiles}, 644, {155, 155, 155, 155}},
             Row{"threeTilesShareTheRest", {tiles}, 643, {209, 209, 209}},
             Row{"twoFlexible", {GridItem::flexible(), GridItem::flexible()}, 200, {96, 96}},
             Row{"flexibleHeldAtItsMaximum", {GridItem::flexible(10, 50), GridItem::flexible()}, 200, {50, 142}},
             Row{"fixedFirst", {GridItem::fixed(60), GridItem::flexible()}, 200, {60, 132}},
             Row{"tooNarrowKeepsMinimums", {GridItem::flexible(80), GridItem::flexible(80)}, 100, {80, 80}},
         }) {
        SCOPED_TRACE(row.name);
        std::vector<double> lengths;
        for (const GridTrack& track : resolveGridTracks(row.items, row.width)) {
            lengths.push_back(track.length);
        }
        ASSERT_EQ(lengths.size(), row.lengths.size());
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            EXPECT_NEAR(lengths[i], row.lengths[i], 1e-9);
        }
    }
}

TEST(LazyVGrid, fillsRowsOfColumnsWithCellsCentredInTheirSlots) {
    std::vector<View> chips;
    for (int i = 0; i < 3; ++i) {
        chips.push_back(
            View(Color::white).frame(Width{40}, Height{i == 1 ? 30.0 : 20.0}).testId("chip" + std::to_string(i)));
    }
    const View grid = LazyVGrid({GridItem::flexible(), GridItem::flexible()}, HAlign::center, Spacing{8},
                                LazyContent::of(std::move(chips)));
    const LayoutTree tree = layout(grid.frame(Frame::fill(Alignment::top)), {208, 200}, fakeText);
    EXPECT_EQ(tree.find(TestId{"chip0"}).frame(), (Rect{30, 5, 40, 20}));
    EXPECT_EQ(tree.find(TestId{"chip1"}).frame(), (Rect{138, 0, 40, 30}));
    EXPECT_EQ(tree.find(TestId{"chip2"}).frame(), (Rect{30, 38, 40, 20}));
    EXPECT_EQ(tree.root().children()[0].frame().height, 58);
}

TEST(LazyVGrid, inAScrollViewBuildsOnlyTheRowsInView) {
    const View grid = ScrollView(
        LazyVGrid({GridItem::adaptive(40, infinity, 0)}, HAlign::center, Spacing{0},
                  LazyForEach(
                      numbers(400), [](int i) { return i; },
                      [](int i) { return View(Color::white).frame(Height{50}).testId("row" + std::to_string(i)); })));
    const LayoutTree tree = layout(grid, {160, 100}, fakeText);
    EXPECT_EQ(builtRows(tree), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tree.find(TestId{"row7"}).frame(), (Rect{120, 50, 40, 50}));
}

} // namespace
} // namespace platform::ui
