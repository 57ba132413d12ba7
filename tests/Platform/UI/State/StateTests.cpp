#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

// A button that counts its own taps and shows the count.
View counter(const std::string& name) {
    return WithState(0, [name](State<int> taps) {
        return Button(Text(name + "=" + std::to_string(taps.get())), [taps] { taps.set(taps.get() + 1); });
    });
}

struct Host {
    explicit Host(ViewHost::Builder builder) : host(std::move(builder), queue, fakeText) {}

    const LayoutTree& tree() { return host.layout({300, 200}); }
    // Runs what the views scheduled and lays the tree out again.
    const LayoutTree& settle() {
        queue.drain();
        return tree();
    }
    void tapText(const std::string& text) { tree().tap(tree().findText(text).frame().center()); }

    ManualMainQueue queue;
    ViewHost host;
};

TEST(ViewState, survivesRebuildsWhileTheViewKeepsItsPlaceOrId) {
    struct Case {
        const char* name;
        // The tree before and after the change; the counter is "c" in both.
        std::function<View(bool changed)> build;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"same place",
         [](bool) {
             return VStack({Text("title"), counter("c")});
         },
         true},
        {"moved with its id",
         [](bool changed) {
             return VStack({If(changed, [] { return Text("new row"); }), counter("c").id("counter")});
         },
         true},
        {"moved without an id",
         [](bool changed) {
             return VStack({If(changed, [] { return Text("new row"); }), counter("c")});
         },
         true},
        {"other place",
         [](bool changed) {
             return changed ? VStack({Text("new row"), counter("c")}) : VStack({counter("c")});
         },
         false},
        {"id changed", [](bool changed) { return counter("c").id(changed ? "second" : "first"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = false;
        Host host([&] { return c.build(changed); });
        host.tapText("c=0");
        EXPECT_TRUE(host.settle().findText("c=1"));
        changed = true;
        host.host.invalidate();
        EXPECT_TRUE(host.settle().findText(c.kept ? "c=1" : "c=0"));
    }
}

TEST(ViewState, isDroppedWhenTheViewLeavesAndStartsAfreshWhenItReturns) {
    bool shown = true;
    Host host([&] { return VStack({If(shown, [] { return counter("c"); }), Text("rest")}); });
    host.tapText("c=0");
    EXPECT_TRUE(host.settle().findText("c=1"));
    const std::size_t kept = host.host.store().entryCount();
    shown = false;
    host.host.invalidate();
    EXPECT_FALSE(host.settle().findText("c=1"));
    EXPECT_LT(host.host.store().entryCount(), kept);
    shown = true;
    host.host.invalidate();
    EXPECT_TRUE(host.settle().findText("c=0"));
}

TEST(ViewState, writesScheduleOneRebuildAndEqualWritesNone) {
    std::optional<State<int>> captured;
    Host host([&] {
        return WithState(0, [&](State<int> value) {
            captured = value;
            return Text(std::to_string(value.get()));
        });
    });
    host.tree();
    const int builds = host.host.buildCount();
    captured->set(0);
    EXPECT_EQ(host.queue.pendingCount(), 0u);
    captured->set(1);
    captured->set(2);
    captured->update([](int& value) { value += 1; });
    EXPECT_EQ(host.queue.pendingCount(), 1u);
    EXPECT_TRUE(host.settle().findText("3"));
    EXPECT_EQ(host.host.buildCount(), builds + 1);
    EXPECT_FALSE(host.host.needsLayout());
}

TEST(ObservedModel, aBurstOfChangesFromAWorkerSchedulesOneRebuild) {
    struct Case {
        const char* name;
        bool observedByTheView;
    };
    for (const Case c : {Case{"observed by the host", false}, Case{"observed by a view", true}}) {
        SCOPED_TRACE(c.name);
        ChangeSignal model;
        int value = 0;
        Host host([&] {
            const View text = Text(std::to_string(value));
            return c.observedByTheView ? text.observing(model) : text;
        });
        if (!c.observedByTheView) {
            host.host.observe(model);
        }
        host.tree();
        const int builds = host.host.buildCount();
        std::thread worker([&] {
            for (int i = 0; i < 500; ++i) {
                value = i;
                model.notify();
            }
        });
        worker.join();
        EXPECT_EQ(host.queue.pendingCount(), 1u);
        EXPECT_TRUE(host.settle().findText("499"));
        EXPECT_EQ(host.host.buildCount(), builds + 1);
    }
}

TEST(ObservedModel, aViewStopsObservingWhenItLeaves) {
    ChangeSignal model;
    bool shown = true;
    Host host([&] { return VStack({If(shown, [&] { return Text("watching").observing(model); }), Text("rest")}); });
    host.tree();
    EXPECT_EQ(model.observerCount(), 1u);
    shown = false;
    host.host.invalidate();
    host.tree();
    EXPECT_EQ(model.observerCount(), 0u);
    model.notify();
    EXPECT_EQ(host.queue.pendingCount(), 0u);
}

TEST(ViewLifecycle, appearsOnceDisappearsOnLeavingAndCancelsItsTask) {
    std::vector<std::string> events;
    std::vector<CancellationToken> tokens;
    bool shown = true;
    std::uint64_t taskId = 1;
    Host host([&] {
        return VStack({
            If(shown,
               [&] {
                   return Text("panel")
                       .onAppear([&] { events.push_back("appear"); })
                       .onDisappear([&] { events.push_back("disappear"); })
                       .task(taskId, [&](const CancellationToken& token) {
                           events.push_back("task " + std::to_string(taskId));
                           tokens.push_back(token);
                       });
               }),
            Text("rest"),
        });
    });
    host.tree();
    host.host.invalidate();
    host.tree();
    // Outer modifiers first: the task wraps the appear action.
    EXPECT_EQ(events, (std::vector<std::string>{"task 1", "appear"}));

    taskId = 2;
    host.host.invalidate();
    host.tree();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_TRUE(tokens[0].isCancelled());
    EXPECT_FALSE(tokens[1].isCancelled());

    shown = false;
    host.host.invalidate();
    host.tree();
    EXPECT_EQ(events, (std::vector<std::string>{"task 1", "appear", "task 2", "disappear"}));
    EXPECT_TRUE(tokens[1].isCancelled());
}

TEST(ViewLifecycle, aHostGoingAwayCancelsRunningTasks) {
    CancellationToken token;
    {
        Host host([&] { return Text("x").task([&](const CancellationToken& given) { token = given; }); });
        host.tree();
        EXPECT_FALSE(token.isCancelled());
    }
    EXPECT_TRUE(token.isCancelled());
}

TEST(ViewLifecycle, anAppearActionThatWritesStateGetsOneMoreBuild) {
    Host host([&] {
        return WithState(std::string("loading"), [](State<std::string> text) {
            return Text(text.get()).onAppear([text] { text.set("ready"); });
        });
    });
    EXPECT_TRUE(host.tree().findText("loading"));
    EXPECT_TRUE(host.settle().findText("ready"));
    EXPECT_EQ(host.host.buildCount(), 2);
}

} // namespace
} // namespace platform::ui
