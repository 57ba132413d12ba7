#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

// Rows of ideal-sized children that wrap at the offered width.
class FlowLayout final : public Layout {
public:
    Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews,
                      LayoutDirection) const override {
        return arrange(proposal.width.value_or(infinity), subviews, nullptr);
    }
    void placeSubviews(const Rect& bounds, std::span<const LayoutSubview> subviews, LayoutDirection) const override {
        arrange(bounds.width, subviews, &bounds);
    }

private:
    static Size arrange(double width, std::span<const LayoutSubview> subviews, const Rect* bounds) {
        double x = 0;
        double y = 0;
        double rowHeight = 0;
        double widest = 0;
        for (const LayoutSubview& subview : subviews) {
            const Size size = subview.sizeThatFits(Proposal::unspecified());
            if (x > 0 && x + size.width > width) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            if (bounds) {
                subview.place({bounds->x + x, bounds->y + y, size.width, size.height});
            }
            x += size.width;
            widest = std::max(widest, x);
            rowHeight = std::max(rowHeight, size.height);
        }
        return {widest, y + rowHeight};
    }
};

TEST(CustomLayout, flowLayoutWrapsChildrenIntoRows) {
    const auto tile = [](const std::string& id) { return View(Color::white).frame(Width{30}, Height{10}).testId(id); };
    const View flow = CustomLayout(std::make_shared<FlowLayout>(), {tile("a"), tile("b"), tile("c")});
    const LayoutTree tree = layout(flow.frame(Frame::fill(Alignment::topLeading)), {70, 100}, fakeText);
    EXPECT_EQ(tree.find(TestId{"a"}).frame(), (Rect{0, 0, 30, 10}));
    EXPECT_EQ(tree.find(TestId{"b"}).frame(), (Rect{30, 0, 30, 10}));
    EXPECT_EQ(tree.find(TestId{"c"}).frame(), (Rect{0, 10, 30, 10}));
}

// Shows the first child whose ideal width fits; the others are not placed and not drawn.
class FirstThatFits final : public Layout {
public:
    Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews,
                      LayoutDirection) const override {
        const LayoutSubview* chosen = choose(proposal.width.value_or(infinity), subviews);
        return chosen ? chosen->sizeThatFits(Proposal::unspecified()) : Size{};
    }
    void placeSubviews(const Rect& bounds, std::span<const LayoutSubview> subviews, LayoutDirection) const override {
        if (const LayoutSubview* chosen = choose(bounds.width, subviews)) {
            chosen->place(bounds);
        }
    }

private:
    static const LayoutSubview* choose(double width, std::span<const LayoutSubview> subviews) {
        for (const LayoutSubview& subview : subviews) {
            if (subview.sizeThatFits(Proposal::unspecified()).width <= width) {
                return &subview;
            }
        }
        return subviews.empty() ? nullptr : &subviews.back();
    }
};

TEST(CustomLayout, firstThatFitsDrawsOnlyTheChosenChild) {
    const View label = CustomLayout(std::make_shared<FirstThatFits>(),
                                    {Text("Meet & Cam").font(Font::system(10)), Text("Meet").font(Font::system(10))});
    const LayoutTree wide = layout(label, {100, 20}, fakeText);
    const LayoutTree narrow = layout(label, {40, 20}, fakeText);
    EXPECT_EQ(wide.findText("Meet & Cam").frame().width, 60);
    EXPECT_EQ(narrow.findText("Meet").frame().width, 24);
    std::size_t texts = 0;
    const DisplayList list = narrow.displayList();
    for (const DisplayCommand& command : list.commands()) {
        texts += std::holds_alternative<draw::DrawText>(command.operation) ? 1 : 0;
    }
    EXPECT_EQ(texts, 1u);
}

} // namespace
} // namespace platform::ui
