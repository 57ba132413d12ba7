#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

enum class Language { english, turkish };
const EnvironmentKey<Language> languageKey{Language::english};

TEST(ViewIdentity, forEachItemsKeepTheirIdentityWhenItemsAreInsertedBefore) {
    const auto row = [](const std::vector<std::string>& items) {
        return VStack({ForEach(
            items, [](const std::string& item) { return item; },
            [](const std::string& item) { return Text(item).testId(item); })});
    };
    const LayoutTree before = layout(row({"b", "c"}), {100, 100}, fakeText);
    const LayoutTree after = layout(row({"a", "b", "c"}), {100, 100}, fakeText);
    EXPECT_EQ(before.findText("b").element()->identity, after.findText("b").element()->identity);
    EXPECT_NE(after.findText("a").element()->identity, after.findText("b").element()->identity);
}

TEST(ViewIdentity, displayCommandsCarryTheIdentityOfTheirNode) {
    const LayoutTree tree = layout(
        HStack({Circle().fill(Color::white).frame(Width{4}, Height{4}).testId("dot"), Text("x")}), {40, 20}, fakeText);
    const DisplayList list = tree.displayList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<draw::FillPath>(list.commands()[0].operation));
    EXPECT_EQ(list.commands()[1].identity, tree.findText("x").element()->identity);
}

TEST(Environment, valuesFlowDownAndAModifierOverridesThemForItsSubtree) {
    const View view = VStack({
                                 Text("outer"),
                                 Text("inner").environment(languageKey, Language::english).font(Font::system(20)),
                             })
                          .environment(languageKey, Language::turkish)
                          .foreground(Color::hex(0x123456));
    const LayoutTree tree = layout(view, {200, 100}, fakeText);
    EXPECT_EQ(tree.findText("outer").environment()[languageKey], Language::turkish);
    EXPECT_EQ(tree.findText("inner").environment()[languageKey], Language::english);
    EXPECT_EQ(tree.findText("inner").font().size, 20);
    EXPECT_EQ(*tree.findText("inner").foregroundColor(), Color::hex(0x123456));
    EXPECT_EQ(layout(Text("plain"), {100, 20}, fakeText).findText("plain").environment()[languageKey],
              Language::english);
}

TEST(Environment, rightToLeftAlignsMultilineTextToTheRight) {
    const View view = Text("one two three")
                          .frame(Width{60})
                          .multilineTextAlignment(TextAlignment::leading)
                          .layoutDirection(LayoutDirection::rightToLeft);
    const DisplayList list = layout(view.font(Font::system(10)), {60, 100}, fakeText).displayList();
    const auto& text = std::get<draw::DrawText>(list.commands().front().operation);
    EXPECT_EQ(text.placement.lineAlignment, 1);
}

TEST(Shapes, strokeBorderInsetsByHalfTheLineAndStrokeDoesNot) {
    const auto pathBounds = [](const View& view) {
        const DisplayList list = layout(view, {20, 20}, fakeText).displayList();
        return std::get<draw::StrokePath>(list.commands().front().operation).path.boundingRect();
    };
    EXPECT_EQ(pathBounds(Rectangle().strokeBorder(Color::white, 2)), (Rect{1, 1, 18, 18}));
    EXPECT_EQ(pathBounds(Rectangle().stroke(Color::white, 2)), (Rect{0, 0, 20, 20}));
}

TEST(Shapes, continuousCornersReachFurtherAlongTheEdgesThanCircularOnes) {
    Path continuous;
    continuous.addRoundedRect({0, 0, 100, 100}, 10, CornerStyle::continuous);
    Path circular;
    circular.addRoundedRect({0, 0, 100, 100}, 10, CornerStyle::circular);
    // Both start on the top edge where the top-right corner begins to curve.
    EXPECT_NEAR(continuous.points().front().x, 100 - 15.2866, 1e-3);
    EXPECT_DOUBLE_EQ(circular.points().front().x, 90);
    EXPECT_EQ(continuous.boundingRect(), (Rect{0, 0, 100, 100}));
}

TEST(Shapes, unevenRectangleKeepsSquareTopCorners) {
    const Path path = UnevenRoundedRectangle(0, 20).path({0, 0, 100, 60});
    const auto& points = path.points();
    EXPECT_NE(std::find(points.begin(), points.end(), Point{0, 0}), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), Point{100, 0}), points.end());
    EXPECT_EQ(std::find(points.begin(), points.end(), Point{100, 60}), points.end());
}

TEST(Images, resizableImageFitsItsAspectRatioIntoTheOffer) {
    const Bitmap bitmap(40, 20);
    const LayoutTree fitted =
        layout(Image(bitmap).resizable().aspectRatio(ContentMode::fit).testId("image"), {100, 100}, fakeText);
    EXPECT_EQ(fitted.find(TestId{"image"}).frame(), (Rect{0, 25, 100, 50}));
    const LayoutTree natural = layout(Image(bitmap).view().testId("image"), {100, 100}, fakeText);
    EXPECT_EQ(natural.find(TestId{"image"}).frame(), (Rect{30, 40, 40, 20}));
}

TEST(Queries, opacityMultipliesDownTheTree) {
    const LayoutTree tree = layout(VStack({Text("faded").opacity(0.5)}).opacity(0.5), {100, 40}, fakeText);
    EXPECT_DOUBLE_EQ(tree.findText("faded").opacity(), 0.25);
    EXPECT_FALSE(tree.findText("absent"));
    EXPECT_EQ(tree.texts(), (std::vector<std::string>{"faded"}));
}

} // namespace
} // namespace platform::ui
