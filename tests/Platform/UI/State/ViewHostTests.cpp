#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

// Views whose layout follows the size they are given: a text that wraps and one that is cut
// short, a stack sharing out the width, a reader whose content is made for its size, and
// content made from kept state.
View sizeFollowingViews() {
    return VStack(
               Spacing{6},
               {
                   Text("Live cards appear here when the sibling apps run").font(Font::system(11)),
                   HStack({
                       Text("Telemetry hub").font(Font::system(13)).lineLimit(1),
                       Spacer(),
                       WithState(3,
                                 [](State<int> count) {
                                     return Rectangle().fill(Color::white).frame(Width{4.0 * count.get()}, Height{4});
                                 }),
                   }),
                   GeometryReader([](Size size) {
                       return Rectangle().fill(Color::black).frame(Width{size.width / 2}, Height{size.height});
                   }).frame(Height{6}),
               })
        .padding(Edges::all, 8)
        .frame(Frame::fill(Alignment::topLeading));
}

std::size_t largestMeasureCache(const Element& element) {
    std::size_t largest = std::max(element.sizeCache.size(), element.textCache.size());
    for (const auto& child : element.children) {
        largest = std::max(largest, largestMeasureCache(*child));
    }
    return largest;
}

TEST(ViewHost, aNewSizeLaysTheBuiltViewsOutAsAFreshBuildWouldWithoutBuildingThem) {
    int builds = 0;
    ManualMainQueue queue;
    ViewHost host(
        [&] {
            ++builds;
            return sizeFollowingViews();
        },
        queue, fakeText);
    host.layout({188, 28});
    host.displayList();

    for (const Size size : {Size{230, 60}, Size{320, 110}, Size{460, 188}, Size{300, 96}, Size{188, 28}}) {
        const LayoutTree& tree = host.layout(size);
        EXPECT_EQ(tree.size(), size);
        ManualMainQueue freshQueue;
        ViewHost fresh(sizeFollowingViews, freshQueue, fakeText);
        fresh.layout(size);
        const auto differences = host.displayList().changedAreas(fresh.displayList());
        ASSERT_TRUE(differences.has_value());
        EXPECT_TRUE(differences->empty()) << "at " << size.width << "x" << size.height;
        EXPECT_EQ(host.changedAreas(), std::nullopt) << "a new size repaints all of it";
    }
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(host.buildCount(), 1);
    EXPECT_EQ(host.layoutCount(), 6);

    host.invalidate();
    host.layout({188, 28});
    EXPECT_EQ(builds, 2) << "a change builds again";
}

TEST(ViewHost, aWindowResizedStepByStepForLongKeepsFewMeasurementsPerView) {
    ManualMainQueue queue;
    ViewHost host(sizeFollowingViews, queue, fakeText);
    constexpr int steps = 400;
    for (int step = 0; step < steps; ++step) {
        host.layout({200.0 + step, 60.0 + step / 3.0});
    }
    ASSERT_EQ(host.buildCount(), 1);
    // Each step proposes new sizes: kept without end, the caches would hold one for each.
    EXPECT_LT(largestMeasureCache(*host.tree()->root().element()), 40u);
}

} // namespace
} // namespace platform::ui
