#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeMotionPreference.hpp"
#include "support/QtEventPump.hpp"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using test::movePointer;
using test::pumpUntil;

void pressKey(QWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&window, &press);
}

TEST(HostedTooltips, aRestingPointerShowsTheHelpAndMovingAwayHidesIt) {
    HostingWindow window({WindowKind::titled, "Tips"}, [] {
        return HStack(Spacing{0}, {Symbol("pin").frame(Width{40}, Height{40}).help("Pin the island"), Spacer()})
            .frame(Frame::fill());
    });
    window.setTooltipDelay(0.05);
    window.setFrame({200, 200, 200, 40});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));

    movePointer(*window.qtWindow(), {20, 20});
    ASSERT_TRUE(pumpUntil([&] { return window.shownTooltip() == std::optional<std::string>("Pin the island"); }));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "Pin the island");

    movePointer(*window.qtWindow(), {150, 20});
    EXPECT_FALSE(window.shownTooltip());
    EXPECT_FALSE(pumpUntil([&] { return window.shownTooltip().has_value(); }, 200));
}

TEST(HostedFocus, tabAndBacktabMoveTheRingAndSpaceRunsTheControl) {
    std::vector<std::string> ran;
    HostingWindow window({WindowKind::titled, "Form"}, [&] {
        return HStack({Button(Text("One"), [&] { ran.push_back("one"); }).testId("one"),
                       Button(Text("Two"), [&] { ran.push_back("two"); }).testId("two")});
    });
    window.setFrame({200, 300, 200, 40});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    const auto ringAround = [&](const char* id) {
        const LayoutTree& tree = window.layoutNow();
        const Rect ring = tree.find(TestId{"focusRing"}).frame();
        const Rect control = tree.find(TestId{id}).frame();
        return ring.width > 0 && std::abs(ring.center().x - control.center().x) < 0.5 &&
               std::abs(ring.width - control.width) < 0.5;
    };

    pressKey(*window.qtWindow(), Qt::Key_Tab);
    EXPECT_TRUE(ringAround("one"));
    pressKey(*window.qtWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(ringAround("two"));
    pressKey(*window.qtWindow(), Qt::Key_Space);
    EXPECT_EQ(ran, std::vector<std::string>{"two"});
}

TEST(HostedAccessibility, theWindowListsItsControlsAndTheirPressActionRuns) {
    std::vector<std::string> ran;
    HostingWindow window({WindowKind::titled, "Form"}, [&] {
        return HStack({Text("Title"), Button(Text("Save"), [&] { ran.push_back("save"); }),
                       Link("Privacy", "https://example.org"), Toggle(Text("Sync"), true, nullptr)});
    });
    window.setFrame({200, 400, 240, 40});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));

    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(window.qtWidget());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->role(), QAccessible::Window);
    EXPECT_EQ(surface->text(QAccessible::Name).toStdString(), "Form");
    ASSERT_EQ(surface->childCount(), 3);
    QAccessibleInterface* sync = surface->child(2);
    EXPECT_EQ(sync->role(), QAccessible::CheckBox);
    EXPECT_TRUE(sync->state().checkable);
    EXPECT_TRUE(sync->state().checked);
    QAccessibleInterface* save = surface->child(0);
    EXPECT_EQ(save->role(), QAccessible::Button);
    EXPECT_EQ(save->text(QAccessible::Name).toStdString(), "Save");
    EXPECT_EQ(surface->child(1)->role(), QAccessible::Link);
    EXPECT_EQ(surface->indexOfChild(save), 0);
    EXPECT_EQ(save->parent(), surface);
    const Rect frame = window.layoutNow().findText("Save").frame();
    EXPECT_EQ(save->rect().topLeft(), window.qtWindow()->mapToGlobal(QPoint(static_cast<int>(std::lround(frame.x)),
                                                                            static_cast<int>(std::lround(frame.y)))));
    EXPECT_EQ(surface->childAt(save->rect().center().x(), save->rect().center().y()), save);

    save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ran, std::vector<std::string>{"save"});
}

TEST(HostedMotion, everyWindowFollowsTheDesktopsMotionPreferenceWhileSubscribed) {
    fakes::FakeMotionPreference desktop;
    HostingWindow window({WindowKind::floatingPanel, "Moving"}, [] { return Text("Moving"); });
    window.setFrame({100, 100, 200, 60});
    const auto reduced = [&] { return window.layoutNow().root().environment()[reduceMotionKey]; };
    {
        const Subscription following = HostingWindow::followMotionPreference(desktop);
        EXPECT_FALSE(reduced());

        desktop.setReducesMotion(true);
        EXPECT_TRUE(reduced());
        bool completed = false;
        window.animateFrame({100, 100, 400, 120}, 0.5, TimingCurve::easeInOut(), [&] { completed = true; });
        EXPECT_TRUE(completed) << "the frame jumps to its end";
        EXPECT_FALSE(window.isAnimatingFrame());
        EXPECT_EQ(window.frame(), (Rect{100, 100, 400, 120}));

        desktop.setReducesMotion(false);
        EXPECT_FALSE(reduced());
        window.animateFrame({100, 100, 200, 60}, 0.5, TimingCurve::easeInOut());
        EXPECT_TRUE(window.isAnimatingFrame());
        window.setFrame({100, 100, 200, 60});
    }
    desktop.setReducesMotion(true);
    EXPECT_FALSE(HostingWindow::reducesMotion()) << "no longer followed";
}

} // namespace
} // namespace platform::ui
