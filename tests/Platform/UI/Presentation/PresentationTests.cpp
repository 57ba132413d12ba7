#include "Platform/UI/Presentation/Presentation.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

TEST(Presentation, onlyPresentedViewsAreListedWithTheirAnchors) {
    int dismissals = 0;
    const View pill = Text("Credits").frame(Width{80}, Height{24});
    const View tree =
        HStack(Spacing{0}, {
                               pill.popover(
                                   true, [&] { ++dismissals; }, [] { return Text("Wallet"); }, Edge::bottom),
                               pill.popover(false, nullptr, [] { return Text("Hidden"); }),
                               pill.sheet(true, nullptr, [] { return Text("Feedback"); }),
                           });
    const LayoutTree laidOut = layout(tree, {240, 24}, fakeText);
    const auto presented = presentedViews(laidOut);
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[0].anchor, (Rect{0, 0, 80, 24}));
    EXPECT_EQ(presented[0].presentation->kind, PresentationKind::popover);
    EXPECT_EQ(presented[0].presentation->arrowEdge, Edge::bottom);
    EXPECT_EQ(presented[1].anchor, (Rect{160, 0, 80, 24}));
    EXPECT_EQ(presented[1].presentation->kind, PresentationKind::sheet);
    EXPECT_EQ(layout(presented[0].presentation->content(), {100, 30}, fakeText).texts(),
              std::vector<std::string>{"Wallet"});
    presented[0].presentation->onDismiss();
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(laidOut.texts(), (std::vector<std::string>{"Credits", "Credits", "Credits"}))
        << "presented content is not part of the window's tree";
}

TEST(Presentation, popoversOpenOnTheAskedEdgeFlipWhenTheyDoNotFitAndStayOnScreen) {
    const Rect screen{0, 0, 1000, 600};
    const Size content{200, 100};
    struct Row {
        const char* name;
        Rect anchor;
        Edge edge;
        Rect frame;
        Edge arrowSide;
        double arrowPosition;
    };
    const double arrow = popoverArrowLength;
    const std::vector<Row> rows = {
        {"below", {400, 40, 80, 24}, Edge::bottom, {340, 64, 200, 100 + arrow}, Edge::top, 100},
        {"above", {400, 300, 80, 24}, Edge::top, {340, 300 - 100 - arrow, 200, 100 + arrow}, Edge::bottom, 100},
        {"below flips above at the screen's foot",
         {400, 560, 80, 24},
         Edge::bottom,
         {340, 560 - 100 - arrow, 200, 100 + arrow},
         Edge::bottom,
         100},
        {"slides right at the left edge, arrow still at the anchor",
         {0, 40, 20, 24},
         Edge::bottom,
         {0, 64, 200, 100 + arrow},
         Edge::top,
         popoverCornerRadius + popoverArrowWidth / 2},
        {"beside, trailing", {400, 200, 24, 24}, Edge::trailing, {424, 162, 200 + arrow, 100}, Edge::leading, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PopoverPlacement placement = placePopover(row.anchor, content, row.edge, screen);
        EXPECT_EQ(placement.frame, row.frame);
        EXPECT_EQ(placement.arrowSide, row.arrowSide);
        EXPECT_DOUBLE_EQ(placement.arrowPosition, row.arrowPosition);
    }
}

TEST(Presentation, popoverChromeLeavesRoomForTheArrowOnItsSide) {
    const View content = Text("Wallet").frame(Width{120}, Height{60}).testId("content");
    const PopoverPlacement placement{{0, 0, 120, 60 + popoverArrowLength}, Edge::top, 60};
    const LayoutTree tree = layout(popoverChrome(content, placement), {120, 60 + popoverArrowLength}, fakeText);
    EXPECT_EQ(tree.find(TestId{"content"}).frame(), (Rect{0, popoverArrowLength, 120, 60}));
    EXPECT_EQ(idealSize(content), (Size{120, 60}));
}

TEST(PopoverDemo, rendersToPng) {
    const View content = VStack(HAlign::leading, Spacing{6},
                                {Text("Credits").font(Font::system(13, Weight::semibold)),
                                 Text("1,240 available").font(Font::system(11)).foreground(Color::white.opacity(0.6))})
                             .padding(12);
    const Size size = idealSize(content);
    const PopoverPlacement placement = placePopover({60, 0, 40, 20}, size, Edge::bottom, {0, 0, 400, 400});
    const Bitmap image = renderToImage(popoverChrome(content, placement), placement.frame.size(), 2);
    EXPECT_GT(image.width(), 0);
    if (const char* folder = std::getenv("DOVU_SNAPSHOT_DIR")) {
        EXPECT_TRUE(writePng(image, std::string(folder) + "/popover-demo.png"));
    }
}

} // namespace
} // namespace platform::ui
