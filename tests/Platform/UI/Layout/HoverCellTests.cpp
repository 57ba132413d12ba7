#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

View tile(Color color, double side = 40) {
    return View(color).frame(Width{side}, Height{side});
}

View hovered(View view) {
    return view.onHover([](bool) {});
}

std::vector<std::uint64_t> hoverIdentities(const LayoutTree& tree, Point point) {
    std::vector<std::uint64_t> identities;
    for (const ElementRef& target : tree.hoverTargets(point)) {
        identities.push_back(target.element()->identity);
    }
    return identities;
}

// Every point of the cell, a point apart, reaches what `point` reaches and shows no help.
void expectTheSameEverywhereIn(const LayoutTree& tree, const Rect& cell, Point point) {
    const std::vector<std::uint64_t> expected = hoverIdentities(tree, point);
    for (double y = cell.y; y < cell.maxY(); y += 1) {
        for (double x = cell.x; x < cell.maxX(); x += 1) {
            ASSERT_EQ(hoverIdentities(tree, {x, y}), expected) << "at " << x << "," << y;
            ASSERT_FALSE(tree.helpAt({x, y})) << "at " << x << "," << y;
        }
    }
}

struct CellCase {
    std::string name;
    View view;
    Size size;
    Point point;
    // The cell's least extent along each axis, or none where no cell may be found.
    std::optional<Size> atLeast;
};

TEST(HoverCell, holdsOnlyPointsThatReachTheSameHoverHandlersAndIsNotNeedlesslySmall) {
    const std::vector<CellCase> cases = {
        {"beside a hover view: up to its edge",
         HStack(Spacing{0}, {hovered(tile(Color::white)), tile(Color::black)}),
         {80, 40},
         {60, 20},
         Size{38, 38}},
        {"inside a hover view: its frame",
         HStack(Spacing{0}, {hovered(tile(Color::white)), tile(Color::black)}),
         {80, 40},
         {20, 20},
         Size{38, 38}},
        {"inside an outer hover view beside an inner one",
         hovered(HStack(Spacing{0}, {hovered(tile(Color::white, 20)), tile(Color::black, 60)})),
         {80, 60},
         {60, 30},
         Size{58, 58}},
        {"in a rounded clip around a hover view: clear of its corners",
         hovered(tile(Color::white, 100)).clip(RoundedRectangle(30)),
         {100, 100},
         {50, 50},
         Size{60, 60}},
        {"near a rounded clip's corner",
         hovered(tile(Color::white, 100)).clip(RoundedRectangle(30)),
         {100, 100},
         {12, 12},
         Size{1, 1}},
        {"over a hover view that takes no pointer",
         HStack(Spacing{0}, {hovered(tile(Color::white)).allowsHitTesting(false), tile(Color::black)}),
         {80, 40},
         {20, 20},
         Size{78, 38}},
        {"beside help: up to its edge",
         HStack(Spacing{0}, {tile(Color::white).help("Pin"), tile(Color::black)}),
         {80, 40},
         {60, 20},
         Size{38, 38}},
        {"over help",
         HStack(Spacing{0}, {tile(Color::white).help("Pin"), tile(Color::black)}),
         {80, 40},
         {20, 20},
         std::nullopt},
        {"over a time-driven view",
         HStack(Spacing{0}, {ProgressView(std::nullopt), tile(Color::black)}),
         {80, 40},
         {10, 20},
         std::nullopt},
        {"outside the tree", tile(Color::white), {40, 40}, {50, 20}, std::nullopt},
    };
    for (const CellCase& test : cases) {
        SCOPED_TRACE(test.name);
        const LayoutTree tree = layout(test.view, test.size, fakeText);
        const std::optional<Rect> cell = tree.hoverCell(test.point);
        if (!test.atLeast) {
            EXPECT_FALSE(cell);
            continue;
        }
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->contains(test.point));
        EXPECT_GE(cell->width, test.atLeast->width);
        EXPECT_GE(cell->height, test.atLeast->height);
        expectTheSameEverywhereIn(tree, *cell, test.point);
    }
}

// The pointer moves unwatched nowhere a hover handler begins or ends, whichever way it goes.
TEST(HoverCell, aGridOfHoverViewsLeavesNoPointInACellThatReachesOtherViews) {
    std::vector<View> rows;
    for (int row = 0; row < 3; ++row) {
        std::vector<View> cells;
        for (int column = 0; column < 3; ++column) {
            View piece = tile(Color::white, 20);
            cells.push_back((row + column) % 2 == 0 ? hovered(piece) : piece);
        }
        rows.push_back(HStack(Spacing{7}, std::move(cells)));
    }
    const LayoutTree tree = layout(hovered(VStack(Spacing{5}, std::move(rows)).padding(6)), {100, 90}, fakeText);
    for (double y = 0.5; y < 90; y += 4) {
        for (double x = 0.5; x < 100; x += 4) {
            if (const std::optional<Rect> cell = tree.hoverCell({x, y})) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                expectTheSameEverywhereIn(tree, *cell, {x, y});
            }
        }
    }
}

TEST(HoverCell, keepsClearOfTheAreasItIsToldToAvoid) {
    const LayoutTree tree = layout(tile(Color::white, 100), {100, 100}, fakeText);
    const std::vector<Rect> editor = {{10, 40, 80, 20}};
    EXPECT_FALSE(tree.hoverCell({50, 50}, editor));
    const std::optional<Rect> above = tree.hoverCell({50, 20}, editor);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->maxY(), 40);
    EXPECT_EQ(above->width, 100);
}

} // namespace
} // namespace platform::ui
