#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;
using platform::Rect;
using platform::Size;

const platform::ui::test::FakeTextSystem fakeText;

View chip(const std::string& name, double width, double height = 20) {
    return View(Color::white).frame(Width{width}, Height{height}).testId(name);
}

// The flow measured inside a frame that lays it out at its ideal width (no width proposed).
Size idealSize(const View& flow) {
    return layout(flow.fixedSize().testId("flow"), {1000, 1000}, fakeText).find(TestId{"flow"}).frame().size();
}

TEST(DovuFlowLayout, EmptyMeasuresAsTheProposedWidthOrNothing) {
    const DovuFlowLayout flow(8, 6);
    EXPECT_EQ(idealSize(flow({})), (Size{0, 0}));
    const auto tree = layout(VStack({flow({}).testId("flow"), Spacer()}), {240, 100}, fakeText);
    EXPECT_EQ(tree.find(TestId{"flow"}).frame().size(), (Size{240, 0}));
}

TEST(DovuFlowLayout, WithoutAProposedWidthEverythingStaysOnOneRow) {
    const DovuFlowLayout flow(8, 6);
    EXPECT_EQ(idealSize(flow({chip("a", 50), chip("b", 70, 30), chip("c", 40)})), (Size{50 + 8 + 70 + 8 + 40, 30}));
}

TEST(DovuFlowLayout, WrapsLeadingAlignedRowsWithTopAlignedItems) {
    const DovuFlowLayout flow(8, 6);
    const auto tree = layout(
        VStack(HAlign::leading,
               {flow({chip("a", 50), chip("b", 70, 30), chip("c", 80), chip("d", 40)}).testId("flow"), Spacer()}),
        {200, 300}, fakeText);
    EXPECT_EQ(tree.find(TestId{"flow"}).frame(), (Rect{0, 0, 200, 30 + 6 + 20}));
    EXPECT_EQ(tree.find(TestId{"a"}).frame(), (Rect{0, 0, 50, 20}));
    EXPECT_EQ(tree.find(TestId{"b"}).frame(), (Rect{58, 0, 70, 30}));
    EXPECT_EQ(tree.find(TestId{"c"}).frame(), (Rect{0, 36, 80, 20}));
    EXPECT_EQ(tree.find(TestId{"d"}).frame(), (Rect{88, 36, 40, 20}));
}

TEST(DovuFlowLayout, AnItemWiderThanTheRowStillStartsARow) {
    const DovuFlowLayout flow(8, 6);
    const auto tree =
        layout(VStack({flow({chip("wide", 300), chip("next", 40)}).testId("flow"), Spacer()}), {200, 300}, fakeText);
    EXPECT_EQ(tree.find(TestId{"wide"}).frame(), (Rect{0, 0, 300, 20}));
    EXPECT_EQ(tree.find(TestId{"next"}).frame(), (Rect{0, 26, 40, 20}));
}

TEST(DovuFlowLayout, HalfAPointOfOverflowIsMeasuredAsTwoRowsButPlacedAsOne) {
    const DovuFlowLayout flow(8, 6);
    // 96 + 8 + 96.4 = 200.4: over 200 but within the placing tolerance.
    const auto tree =
        layout(VStack({flow({chip("a", 96), chip("b", 96.4)}).testId("flow"), Spacer()}), {200, 300}, fakeText);
    EXPECT_EQ(tree.find(TestId{"flow"}).frame().height, 20 + 6 + 20);
    EXPECT_EQ(tree.find(TestId{"b"}).frame().origin(), (platform::Point{104, 0}));
}

TEST(DovuFlowLayout, SpacingCanBeChanged) {
    DovuFlowLayout flow;
    flow.setSpacing(2);
    flow.setLineSpacing(3);
    EXPECT_EQ(flow.spacing(), 2);
    EXPECT_EQ(flow.lineSpacing(), 3);
    EXPECT_EQ(idealSize(flow({chip("a", 10), chip("b", 10)})), (Size{22, 20}));
}

} // namespace
} // namespace dovu
