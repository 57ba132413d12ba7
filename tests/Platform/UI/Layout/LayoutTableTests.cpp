#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

View box(const std::string& id, double width, double height) {
    return View(Color::white).frame(Width{width}, Height{height}).testId(id);
}

struct LayoutCase {
    std::string name;
    std::function<View()> build;
    Size size;
    std::map<std::string, Rect> frames;
};

void PrintTo(const LayoutCase& row, std::ostream* out) {
    *out << row.name;
}

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, placesEveryNodeWhereExpected) {
    const LayoutCase& row = GetParam();
    const LayoutTree tree = layout(row.build(), row.size, fakeText);
    for (const auto& [id, expected] : row.frames) {
        SCOPED_TRACE(id);
        const ElementRef found = tree.find(TestId{id});
        ASSERT_TRUE(found);
        const Rect frame = found.frame();
        EXPECT_NEAR(frame.x, expected.x, 1e-6);
        EXPECT_NEAR(frame.y, expected.y, 1e-6);
        EXPECT_NEAR(frame.width, expected.width, 1e-6);
        EXPECT_NEAR(frame.height, expected.height, 1e-6);
    }
}

// Text at 10 pt in the fake: 6 points a character, lines 12.5 high.
View text(const std::string& id, const std::string& content) {
    return Text(content).font(Font::system(10)).testId(id);
}

const LayoutCase layoutCases[] = {
    {"spacerTakesWhatIsLeft",
     [] {
         return HStack(Spacing{0}, {box("a", 20, 10), Spacer().testId("spacer"), box("b", 30, 10)});
     },
     {200, 10},
     {{"a", {0, 0, 20, 10}}, {"spacer", {20, 5, 150, 0}}, {"b", {170, 0, 30, 10}}}},
    {"spacerKeepsItsMinimumLength",
     [] {
         return HStack(Spacing{0}, {box("a", 60, 10), Spacer(30).testId("spacer"), box("b", 60, 10)});
     },
     {100, 10},
     {{"a", {-25, 0, 60, 10}}, {"spacer", {35, 5, 30, 0}}}},
    {"spacerYieldsToText",
     [] {
         return HStack(Spacing{0}, {text("label", "Show in menu bar"), Spacer().testId("spacer"), box("b", 32, 10)});
     },
     {160, 13},
     {{"label", {0, 0.25, 96, 12.5}}, {"spacer", {96, 6.5, 32, 0}}}},
    {"stackSpacingSitsBetweenChildren",
     [] {
         return VStack(Spacing{5}, {box("a", 10, 10), box("b", 10, 20)});
     },
     {100, 100},
     {{"a", {45, 32.5, 10, 10}}, {"b", {45, 47.5, 10, 20}}}},
    {"emptyConditionalTakesNoSpacing",
     [] {
         return VStack(Spacing{5},
                       {box("a", 10, 10), If(false, [] { return box("never", 10, 10); }), box("b", 10, 10)});
     },
     {10, 25},
     {{"a", {0, 0, 10, 10}}, {"b", {0, 15, 10, 10}}}},
    {"leastFlexibleFirst",
     [] {
         return HStack(Spacing{0}, {View(Color::white).frame(Frame{.maxWidth = 50}).testId("narrow"),
                                    View(Color::black).testId("wide")});
     },
     {200, 10},
     {{"narrow", {0, 0, 50, 10}}, {"wide", {50, 0, 150, 10}}}},
    {"flexibleChildrenShareEqually",
     [] {
         return HStack(Spacing{10}, {View(Color::white).testId("a"), View(Color::black).testId("b")});
     },
     {210, 10},
     {{"a", {0, 0, 100, 10}}, {"b", {110, 0, 100, 10}}}},
    {"layoutPriorityIsServedFirst",
     [] {
         return HStack(Spacing{0}, {text("low", "aaaaaaaaaa"), text("high", "bbbbbbbbbb").layoutPriority(1)});
     },
     {100, 20},
     {{"high", {40, 3.75, 60, 12.5}}}},
    {"maxWidthInfinityFills",
     [] { return text("label", "abc").frame(Frame::fillWidth()).testId("frame"); },
     {300, 40},
     {{"frame", {0, 13.75, 300, 12.5}}, {"label", {141, 13.75, 18, 12.5}}}},
    {"fillWithAlignmentPutsContentAtTheEdge",
     [] { return box("content", 20, 10).frame(Frame::fill(Alignment::bottomTrailing)).testId("frame"); },
     {100, 50},
     {{"frame", {0, 0, 100, 50}}, {"content", {80, 40, 20, 10}}}},
    {"fixedFrameWithAlignment",
     [] { return box("content", 10, 10).frame(Width{40}, Height{30}, Alignment::topLeading).testId("frame"); },
     {100, 100},
     {{"frame", {30, 35, 40, 30}}, {"content", {30, 35, 10, 10}}}},
    {"minWidthGrowsSmallContent",
     [] { return box("content", 10, 10).frame(Frame{.minWidth = 40}).testId("frame"); },
     {100, 10},
     {{"frame", {30, 0, 40, 10}}}},
    {"idealWidthUsedWhenFixedSize",
     [] {
         return View(Color::white)
             .frame(Frame{.idealWidth = 70, .maxWidth = infinity})
             .fixedSize(Axes::horizontal)
             .testId("frame");
     },
     {200, 10},
     {{"frame", {65, 0, 70, 10}}}},
    {"paddingAllEdges",
     [] { return box("content", 10, 10).padding(5).testId("padded"); },
     {100, 100},
     {{"padded", {40, 40, 20, 20}}, {"content", {45, 45, 10, 10}}}},
    {"paddingLeadingOnly",
     [] { return box("content", 10, 10).padding(Edges::leading, 8).testId("padded"); },
     {100, 10},
     {{"padded", {41, 0, 18, 10}}, {"content", {49, 0, 10, 10}}}},
    {"paddingVerticalAxis",
     [] { return box("content", 10, 10).padding(Edges::vertical, 3).testId("padded"); },
     {10, 100},
     {{"padded", {0, 42, 10, 16}}, {"content", {0, 45, 10, 10}}}},
    {"negativePaddingGrowsTheFrame",
     [] { return View(Color::white).testId("content").padding(Edges::top, -5).testId("padded"); },
     {100, 50},
     {{"padded", {0, 0, 100, 50}}, {"content", {0, -5, 100, 55}}}},
    {"vstackLeadingAlignment",
     [] {
         return VStack(HAlign::leading, Spacing{0}, {box("a", 10, 10), box("b", 30, 10)});
     },
     {100, 20},
     {{"a", {35, 0, 10, 10}}, {"b", {35, 10, 30, 10}}}},
    {"vstackTrailingAlignment",
     [] {
         return VStack(HAlign::trailing, Spacing{0}, {box("a", 10, 10), box("b", 30, 10)});
     },
     {30, 20},
     {{"a", {20, 0, 10, 10}}, {"b", {0, 10, 30, 10}}}},
    {"hstackBottomAlignment",
     [] {
         return HStack(VAlign::bottom, Spacing{0}, {box("a", 10, 10), box("b", 10, 30)});
     },
     {20, 30},
     {{"a", {0, 20, 10, 10}}, {"b", {10, 0, 10, 30}}}},
    {"hstackFirstBaselineAlignsTexts",
     [] {
         return HStack(VAlign::firstTextBaseline, Spacing{0},
                       {Text("big").font(Font::system(20)).testId("big"), text("small", "small")});
     },
     {200, 100},
     {{"big", {67, 37.5, 36, 25}}, {"small", {103, 47.5, 30, 12.5}}}},
    {"zstackAlignment",
     [] {
         return ZStack(Alignment::topTrailing, {box("back", 40, 40), box("front", 10, 10)});
     },
     {40, 40},
     {{"back", {0, 0, 40, 40}}, {"front", {30, 0, 10, 10}}}},
    {"fixedSizeKeepsTextOnOneLine",
     [] { return text("label", "one two three").fixedSize().frame(Width{30}).testId("frame"); },
     {100, 40},
     {{"frame", {35, 13.75, 30, 12.5}}, {"label", {11, 13.75, 78, 12.5}}}},
    {"textWrapsToTheOfferedWidth",
     [] { return text("label", "one two three"); },
     {50, 100},
     {{"label", {4, 37.5, 42, 25}}}},
    {"offsetMovesWithoutChangingLayout",
     [] {
         return HStack(Spacing{0}, {box("a", 10, 10).offset(3, 4), box("b", 10, 10)});
     },
     {20, 10},
     {{"a", {3, 4, 10, 10}}, {"b", {10, 0, 10, 10}}}},
    {"overlayTakesTheSizeOfItsContent",
     [] { return box("content", 40, 20).overlay(box("badge", 6, 6), Alignment::topTrailing); },
     {40, 20},
     {{"content", {0, 0, 40, 20}}, {"badge", {34, 0, 6, 6}}}},
    {"backgroundFillsBehindPaddedContent",
     [] { return box("content", 10, 10).padding(4).background(View(Color::black).testId("background")); },
     {18, 18},
     {{"background", {0, 0, 18, 18}}}},
    {"rightToLeftReversesHStack",
     [] {
         return HStack(Spacing{0}, {box("first", 10, 10), box("second", 20, 10)})
             .layoutDirection(LayoutDirection::rightToLeft);
     },
     {30, 10},
     {{"first", {20, 0, 10, 10}}, {"second", {0, 0, 20, 10}}}},
    {"rightToLeftMirrorsLeadingAlignment",
     [] {
         return VStack(HAlign::leading, Spacing{0}, {box("a", 10, 10), box("b", 30, 10)})
             .layoutDirection(LayoutDirection::rightToLeft);
     },
     {30, 20},
     {{"a", {20, 0, 10, 10}}}},
    {"rightToLeftMirrorsLeadingPadding",
     [] { return box("content", 10, 10).padding(Edges::leading, 8).layoutDirection(LayoutDirection::rightToLeft); },
     {18, 10},
     {{"content", {0, 0, 10, 10}}}},
    {"forEachSplicesItsItemsIntoTheStack",
     [] {
         const std::vector<std::string> items{"x", "y", "z"};
         return HStack(Spacing{2}, {ForEach(
                                       items, [](const std::string& item) { return item; },
                                       [](const std::string& item) { return box(item, 10, 10); })});
     },
     {34, 10},
     {{"x", {0, 0, 10, 10}}, {"y", {12, 0, 10, 10}}, {"z", {24, 0, 10, 10}}}},
    {"geometryReaderSeesTheOfferedSize",
     [] {
         return GeometryReader([](Size size) { return box("inner", size.width / 2, size.height / 4); })
             .testId("reader");
     },
     {80, 40},
     {{"reader", {0, 0, 80, 40}}, {"inner", {0, 0, 40, 10}}}},
};

INSTANTIATE_TEST_SUITE_P(Layout, LayoutTable, testing::ValuesIn(layoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

} // namespace
} // namespace platform::ui
