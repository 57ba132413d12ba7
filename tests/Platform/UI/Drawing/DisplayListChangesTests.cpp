#include "Platform/UI/Drawing/DisplayList.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;
constexpr Size window{200, 40};

DisplayList drawingOf(const View& view) {
    return layout(view, window, fakeText).displayList();
}

// A panel with a bar of `width` at its left and a label at its right.
View panel(double width, std::string label = "0:42", double opacity = 1) {
    return ZStack(Alignment::leading,
                  {
                      RoundedRectangle(12).fill(Color::black),
                      HStack({Rectangle().fill(Color::white).frame(Width{width}, Height{4}), Spacer(),
                              Text(std::move(label))})
                          .padding(10),
                  })
        .opacity(opacity)
        .frame(Frame::fill())
        .clip(RoundedRectangle(12));
}

TEST(DisplayListChanges, aSmallChangeIsPlacedAndAnythingElseRepaintsAll) {
    struct Row {
        const char* name;
        View before;
        View after;
        // Every changed area lies inside this one; none: all of the window.
        std::optional<Rect> within;
        bool anyArea;
    };
    const Row rows[] = {
        {"theSame", panel(40), panel(40), Rect{}, false},
        {"aBarGrown", panel(40), panel(60), Rect{-10, -10, 90, 60}, true},
        {"aLabelChanged", panel(40, "0:42"), panel(40, "0:43"), Rect{90, -20, 130, 80}, true},
        {"anOutlineChanged", panel(40), panel(40).clip(RoundedRectangle(6)), std::nullopt, true},
        {"insideALayer", panel(40, "0:42", 0.5), panel(60, "0:42", 0.5), std::nullopt, true},
        {"aCommandMore", panel(40), ZStack({panel(40), Circle().fill(Color::white).frame(Width{4}, Height{4})}),
         std::nullopt, true},
        {"aDrawingCallbackAlwaysChanges",
         CanvasView([](Canvas&, Size) {}).frame(Width{20}, Height{20}).frame(Frame::fill()),
         CanvasView([](Canvas&, Size) {}).frame(Width{20}, Height{20}).frame(Frame::fill()), Rect{85, 5, 30, 30}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto areas = drawingOf(row.after).changedAreas(drawingOf(row.before));
        ASSERT_EQ(areas.has_value(), row.within.has_value());
        if (!areas) {
            continue;
        }
        EXPECT_EQ(!areas->empty(), row.anyArea);
        for (const Rect& area : *areas) {
            EXPECT_TRUE(area.minX() >= row.within->minX() && area.maxX() <= row.within->maxX() &&
                        area.minY() >= row.within->minY() && area.maxY() <= row.within->maxY())
                << area.x << " " << area.y << " " << area.width << " " << area.height;
        }
    }
}

} // namespace
} // namespace platform::ui
