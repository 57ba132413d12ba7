#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

struct AnimatedHost {
    explicit AnimatedHost(ViewHost::Builder builder)
        : host(std::move(builder), queue, fakeText, [this] { return now; }) {}

    const LayoutTree& at(double seconds) {
        now = seconds;
        queue.drain();
        return host.layout({400, 300});
    }
    void change(const std::function<void()>& change, std::optional<Animation> animation = Animation::linear(1)) {
        const auto apply = [&] {
            change();
            host.invalidate();
        };
        if (animation) {
            withAnimation(*animation, apply);
        } else {
            apply();
        }
        at(now);
    }

    double now = 0;
    ManualMainQueue queue;
    ViewHost host;
};

// What the display list draws: its texts, and the effects pushed around them.
struct Drawn {
    std::vector<std::string> texts;
    double opacity = 1;
    AffineTransform transform;
};

Drawn drawn(const LayoutTree& tree) {
    Drawn result;
    const DisplayList list = tree.displayList();
    for (const DisplayCommand& command : list.commands()) {
        if (const auto* text = std::get_if<draw::DrawText>(&command.operation)) {
            result.texts.push_back(text->layout->lines.front().text);
        } else if (const auto* layer = std::get_if<draw::PushLayer>(&command.operation)) {
            result.opacity *= layer->opacity;
        } else if (const auto* push = std::get_if<draw::PushTransform>(&command.operation)) {
            result.transform = push->transform;
        }
    }
    return result;
}

View toastColumn(bool shown, const Transition& transition) {
    return VStack(Spacing{0},
                  {
                      Text("title"),
                      If(shown, [&] { return Text("toast").frame(Width{100}, Height{20}).transition(transition); }),
                  });
}

TEST(Transition, insertionPlaysTheEffectFromItsFarEnd) {
    struct Row {
        const char* name;
        Transition transition;
        double opacity;
        double dx;
        double dy;
        double scale;
    };
    const std::vector<Row> rows = {
        {"opacity", Transition::opacity(), 0.5, 0, 0, 1},
        {"move from the bottom edge", Transition::move(Edge::bottom), 1, 0, 10, 1},
        {"move from the leading edge", Transition::move(Edge::leading), 1, -50, 0, 1},
        {"scale", Transition::scale(), 1, 0, 0, 0.5},
        {"opacity and move", Transition::opacity().combined(Transition::move(Edge::top)), 0.5, 0, -10, 1},
        {"asymmetric takes the insertion side", Transition::asymmetric(Transition::opacity(), Transition::scale()), 0.5,
         0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool shown = false;
        AnimatedHost host([&] { return toastColumn(shown, row.transition); });
        host.at(0);
        host.change([&] { shown = true; });
        const Drawn midway = drawn(host.at(0.5));
        EXPECT_DOUBLE_EQ(midway.opacity, row.opacity);
        EXPECT_DOUBLE_EQ(midway.transform.a, row.scale);
        if (row.scale == 1) {
            EXPECT_DOUBLE_EQ(midway.transform.tx, row.dx);
            EXPECT_DOUBLE_EQ(midway.transform.ty, row.dy);
        }
        const Drawn end = drawn(host.at(1));
        EXPECT_EQ(end.opacity, 1);
        EXPECT_EQ(end.transform, AffineTransform{});
        EXPECT_FALSE(host.host.isAnimating());
    }
}

TEST(Transition, aRemovedViewKeepsDrawingUntilItsTransitionEnds) {
    bool shown = true;
    AnimatedHost host([&] { return toastColumn(shown, Transition::opacity().combined(Transition::scale(0.8))); });
    host.at(0);
    host.change([&] { shown = false; });
    const LayoutTree& midway = host.at(0.25);
    EXPECT_FALSE(midway.findText("toast")) << "it is out of the tree: no queries, no clicks";
    const Drawn leaving = drawn(midway);
    EXPECT_EQ(leaving.texts, (std::vector<std::string>{"title", "toast"}));
    EXPECT_DOUBLE_EQ(leaving.opacity, 0.75);
    EXPECT_DOUBLE_EQ(leaving.transform.a, 0.95);
    EXPECT_TRUE(host.host.isAnimating());

    EXPECT_EQ(drawn(host.at(1)).texts, std::vector<std::string>{"title"});
    EXPECT_FALSE(host.host.isAnimating());
}

TEST(Transition, withoutAnAnimationOrWithReducedMotionViewsComeAndGoAtOnce) {
    bool shown = false;
    AnimatedHost host([&] { return toastColumn(shown, Transition::opacity()); });
    host.at(0);
    host.change([&] { shown = true; }, std::nullopt);
    EXPECT_EQ(drawn(host.at(0.1)).opacity, 1);
    host.change([&] { shown = false; }, std::nullopt);
    EXPECT_EQ(drawn(host.at(0.2)).texts, std::vector<std::string>{"title"});
    EXPECT_FALSE(host.host.isAnimating());

    AnimatedHost reduced([&] { return toastColumn(shown, Transition::opacity()).environment(reduceMotionKey, true); });
    reduced.at(0);
    reduced.change([&] { shown = true; });
    EXPECT_EQ(drawn(reduced.at(0.5)).opacity, 1);
    reduced.change([&] { shown = false; });
    EXPECT_EQ(drawn(reduced.at(0.6)).texts, std::vector<std::string>{"title"});
}

TEST(Transition, aViewWithoutATransitionOfItsOwnFadesInAndOut) {
    bool shown = false;
    AnimatedHost host([&] {
        return VStack(Spacing{0}, {Text("title"), If(shown, [] { return Text("note").padding(4); })});
    });
    host.at(0);
    host.change([&] { shown = true; });
    const Drawn coming = drawn(host.at(0.25));
    EXPECT_EQ(coming.texts, (std::vector<std::string>{"title", "note"}));
    EXPECT_DOUBLE_EQ(coming.opacity, 0.25) << "only the outermost inserted node fades";
    EXPECT_DOUBLE_EQ(host.at(0.25).findText("note").opacity(), 0.25);
    host.at(1);
    host.change([&] { shown = false; });
    const Drawn going = drawn(host.at(1.75));
    EXPECT_EQ(going.texts, (std::vector<std::string>{"title", "note"}));
    EXPECT_DOUBLE_EQ(going.opacity, 0.25);
    EXPECT_EQ(drawn(host.at(2)).texts, std::vector<std::string>{"title"});
    EXPECT_FALSE(host.host.isAnimating());
}

TEST(Transition, anotherKindOfViewInTheSamePlaceCrossfades) {
    bool symbol = false;
    AnimatedHost host([&] { return symbol ? Symbol("star") : View(Text("star")); });
    host.at(0);
    host.change([&] { symbol = true; });
    const LayoutTree& midway = host.at(0.5);
    EXPECT_TRUE(midway.findSymbol("star"));
    const DisplayList list = midway.displayList();
    int layers = 0;
    bool oldTextDrawn = false;
    for (const DisplayCommand& command : list.commands()) {
        layers += std::holds_alternative<draw::PushLayer>(command.operation) ? 1 : 0;
        oldTextDrawn = oldTextDrawn || std::holds_alternative<draw::DrawText>(command.operation);
    }
    EXPECT_EQ(layers, 0) << "the root has no parent to fade in: it is simply there";
    EXPECT_FALSE(oldTextDrawn);

    bool second = false;
    AnimatedHost column([&] { return VStack({second ? Symbol("star") : View(Text("star"))}); });
    column.at(0);
    column.change([&] { second = true; });
    const Drawn both = drawn(column.at(0.5));
    EXPECT_EQ(both.texts, std::vector<std::string>{"star"}) << "the text leaves while the symbol comes";
    EXPECT_DOUBLE_EQ(both.opacity, 0.25) << "each at half";
}

TEST(Transition, aViewShownAgainWhileLeavingComesBackFromWhereItWas) {
    bool shown = true;
    AnimatedHost host([&] { return toastColumn(shown, Transition::opacity()); });
    host.at(0);
    host.change([&] { shown = false; });
    host.at(0.25);
    host.change([&] { shown = true; });
    const Drawn back = drawn(host.at(0.25));
    EXPECT_EQ(back.texts, (std::vector<std::string>{"title", "toast"})) << "drawn once";
    EXPECT_DOUBLE_EQ(back.opacity, 0.75);
    EXPECT_DOUBLE_EQ(drawn(host.at(0.75)).opacity, 0.875);
}

TEST(Transition, aRemovedListRowLeavesWhileTheOthersMoveUp) {
    std::vector<std::string> rows{"a", "b", "c"};
    AnimatedHost host([&] {
        return VStack(Spacing{0},
                      {ForEach(
                          rows, [](const std::string& row) { return row; },
                          [](const std::string& row) {
                              return Text(row).frame(Width{100}, Height{20}).transition(Transition::opacity());
                          })})
            .frame(Frame::fill(Alignment::top));
    });
    const double cTop = host.at(0).findText("c").frame().y;
    host.change([&] { rows.erase(rows.begin() + 1); });
    const LayoutTree& midway = host.at(0.5);
    EXPECT_DOUBLE_EQ(midway.findText("c").frame().y, cTop - 10);
    const Drawn leaving = drawn(midway);
    EXPECT_EQ(leaving.texts.size(), 3u);
    EXPECT_TRUE(std::find(leaving.texts.begin(), leaving.texts.end(), "b") != leaving.texts.end());
    EXPECT_DOUBLE_EQ(leaving.opacity, 0.5);
}

} // namespace
} // namespace platform::ui
