#include "ViruVor/Design/Panels/DovuDraggableFloatingPanel.hpp"
#include "ViruVor/Design/Panels/DovuFloatingPanelController.hpp"
#include "ViruVor/Design/Panels/DovuTearOffDragRegion.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeScreenList.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;
using platform::Point;
using platform::Rect;
using platform::Size;

ScreenDescription screenAt(Rect frame, Rect visible) {
    ScreenDescription screen;
    screen.frame = frame;
    screen.visibleFrame = visible;
    return screen;
}

TEST(DovuFloatingPanelController, PlacementPrefersTheAnchorThenCentresOnThePointersScreen) {
    const std::vector<ScreenDescription> screens{screenAt({0, 0, 1440, 900}, {0, 30, 1440, 870}),
                                                 screenAt({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080})};
    struct Row {
        const char* name;
        Size size;
        std::optional<Rect> anchor;
        bool centred;
        std::vector<ScreenDescription> screens;
        Point pointer;
        std::optional<Point> expected;
    };
    const Row rows[] = {
        {"anchorWinsOverCentring", {300, 200}, Rect{50, 60, 10, 10}, true, screens, {10, 10}, Point{50, 60}},
        {"centredAbove", {300, 200}, std::nullopt, true, screens, {10, 10}, Point{570, 325}},
        {"screenUnderThePointer", {300, 200}, std::nullopt, true, screens, {2000, 500}, Point{2250, 400}},
        {"tallKeeps24AboveTheBottom", {300, 1000}, std::nullopt, true, screens, {10, 10}, Point{570, -124}},
        {"notCentredStays", {300, 200}, std::nullopt, false, screens, {10, 10}, std::nullopt},
        {"noScreenStays", {300, 200}, std::nullopt, true, {}, {10, 10}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuFloatingPanelController::placement(row.size, row.anchor, row.centred, row.screens, row.pointer),
                  row.expected);
    }
}

TEST(DovuFloatingPanelController, ShowsTogglesAndDismisses) {
    const fakes::FakeScreenList screens({screenAt({0, 0, 1440, 900}, {0, 30, 1440, 870})});
    int dismissed = 0;
    DovuFloatingPanelController controller(
        {320, 180}, false, [&] { ++dismissed; }, screens, [] { return Point{}; });

    controller.hide();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(controller.panel(), nullptr);

    int built = 0;
    const auto content = [&] {
        ++built;
        return View(Text("Clipboard"));
    };
    controller.show(false, std::nullopt, content);
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(controller.panel()->frame(), (Rect{0, 0, 320, 180}));
    EXPECT_EQ(controller.panel()->kind(), WindowKind::floatingPanel);
    EXPECT_TRUE(controller.panel()->layoutNow().findText("Clipboard"));
    EXPECT_GT(built, 0);

    controller.panel()->setFrame({200, 100, 320, 180});
    controller.toggle(true, std::nullopt, content);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(dismissed, 2);
    controller.show(false, std::nullopt, content);
    EXPECT_EQ(controller.panel()->frame(), (Rect{200, 100, 320, 180})) << "later shows leave it where it was";

    controller.panel()->onFocusChanged(false);
    EXPECT_TRUE(controller.isVisible()) << "losing focus dismisses only when asked";
    controller.panel()->onEscapePressed();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(dismissed, 3);
}

TEST(DovuFloatingPanelController, LosingFocusDismissesWhenAsked) {
    const fakes::FakeScreenList screens;
    int dismissed = 0;
    DovuFloatingPanelController controller({200, 100}, true, [&] { ++dismissed; }, screens, {});
    controller.show(false, std::nullopt, [] { return View(); });
    controller.panel()->onFocusChanged(false);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(dismissed, 1);
}

class DraggablePanelTest : public ::testing::Test {
protected:
    DraggablePanelTest() : panel([] { return View(); }) {
        panel.window().setFrame({100, 100, 300, 200});
        panel.screenMouseLocationProvider = [this] { return pointer; };
        panel.onDragBegan = [this](const Rect& frame) { events.push_back("began " + describe(frame)); };
        panel.onDragMoved = [this](const Rect& frame) { events.push_back("moved " + describe(frame)); };
        panel.onDragEnded = [this](const Point& origin) { events.push_back("ended " + describe(origin)); };
        panel.onDragCancelled = [this] { events.push_back("cancelled"); };
        panel.onEscapePressed = [this] { events.push_back("escape"); };
    }

    static std::string describe(const Rect& frame) { return describe(Point{frame.x, frame.y}); }
    static std::string describe(const Point& point) {
        return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
    }

    PointerDisposition at(PointerEvent::Phase phase, Point where, bool overDragTrackingView = false) {
        pointer = where;
        return panel.handlePointer({phase, {}, where, overDragTrackingView});
    }

    DovuDraggableFloatingPanel panel;
    Point pointer;
    std::vector<std::string> events;
};

TEST_F(DraggablePanelTest, SmallWiggleStaysAClickAndFourPointsStartTheDrag) {
    EXPECT_EQ(at(PointerEvent::Phase::pressed, {150, 150}), PointerDisposition::deliver);
    EXPECT_EQ(at(PointerEvent::Phase::moved, {153, 150}), PointerDisposition::deliver);
    EXPECT_EQ(panel.window().frame(), (Rect{100, 100, 300, 200}));
    EXPECT_TRUE(events.empty());

    EXPECT_EQ(at(PointerEvent::Phase::moved, {154, 150}), PointerDisposition::consume);
    EXPECT_EQ(at(PointerEvent::Phase::moved, {170, 160}), PointerDisposition::consume);
    EXPECT_EQ(at(PointerEvent::Phase::released, {170, 160}), PointerDisposition::releaseOutside);
    EXPECT_EQ(events, (std::vector<std::string>{"began 104,100", "moved 104,100", "moved 120,110", "ended 120,110"}));
    EXPECT_FALSE(panel.isDragging());

    events.clear();
    at(PointerEvent::Phase::pressed, {150, 150});
    EXPECT_EQ(at(PointerEvent::Phase::released, {150, 150}), PointerDisposition::deliver);
    EXPECT_TRUE(events.empty());
}

TEST_F(DraggablePanelTest, DragsOnViewsThatFollowThemAreLeftAlone) {
    at(PointerEvent::Phase::pressed, {150, 150}, true);
    EXPECT_FALSE(panel.isTrackingPotentialDrag());
    EXPECT_EQ(at(PointerEvent::Phase::moved, {190, 150}), PointerDisposition::deliver);
    EXPECT_EQ(panel.window().frame().x, 100);
}

TEST_F(DraggablePanelTest, EscapeCancelsADragBeforeReportingEscape) {
    panel.cancelOperation();
    EXPECT_EQ(events, std::vector<std::string>{"escape"});

    events.clear();
    at(PointerEvent::Phase::pressed, {150, 150});
    at(PointerEvent::Phase::moved, {160, 150});
    panel.cancelOperation();
    EXPECT_EQ(events, (std::vector<std::string>{"began 110,100", "moved 110,100", "cancelled", "escape"}));

    events.clear();
    at(PointerEvent::Phase::pressed, {150, 150});
    at(PointerEvent::Phase::moved, {160, 150});
    panel.orderOut();
    EXPECT_EQ(events.back(), "cancelled");
    EXPECT_FALSE(panel.window().isVisible());

    panel.setMovableByWindowBackground(true);
    EXPECT_FALSE(panel.isMovableByWindowBackground());
}

// Mouse events as the window system delivers them, to see the panel and its button together.
void send(QWindow* window, QEvent::Type type, QPointF local, QPointF global, Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

TEST(DovuDraggableFloatingPanelWindow, ReleaseAfterADragDoesNotClickTheButtonUnderIt) {
    int clicks = 0;
    DovuDraggableFloatingPanel panel(
        [&] { return Button(View(Color::white).frame(Frame::fill()), [&] { ++clicks; }); });
    panel.window().setFrame({100, 100, 200, 100});
    panel.window().layoutNow();
    QWindow* window = panel.window().qtWindow();

    send(window, QEvent::MouseButtonPress, {50, 50}, {150, 150}, Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, {50, 50}, {150, 150}, Qt::NoButton);
    EXPECT_EQ(clicks, 1);

    send(window, QEvent::MouseButtonPress, {50, 50}, {150, 150}, Qt::LeftButton);
    send(window, QEvent::MouseMove, {70, 50}, {170, 150}, Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, {70, 50}, {170, 150}, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel.window().frame(), (Rect{120, 100, 200, 100}));
}

TEST(DovuTearOffTracker, ReportsLeavingComingBackAndTheDrop) {
    const Rect window{100, 100, 400, 300};
    std::vector<std::string> events;
    DovuTearOffTracker tracker;
    tracker.onTearOffStateChanged = [&](bool outside) { events.push_back(outside ? "outside" : "inside"); };
    tracker.onTearOffDropped = [&](Point point) {
        events.push_back("drop " + std::to_string(static_cast<int>(point.x)));
    };

    tracker.pressed({495, 200});
    tracker.dragged({502, 200}, window);
    EXPECT_TRUE(events.empty()) << "within 8 points nothing happens";
    tracker.dragged({503, 200}, window);
    EXPECT_TRUE(events.empty()) << "the window's frame is grown by 4 points";
    tracker.dragged({505, 200}, window);
    tracker.dragged({450, 200}, window);
    tracker.released({450, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"outside", "inside"}));

    events.clear();
    tracker.pressed({495, 200});
    tracker.dragged({600, 200}, window);
    tracker.released({610, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"outside", "inside", "drop 610"}));
    EXPECT_FALSE(tracker.isTracking());
}

TEST(DovuTearOffDragRegion, FollowsThePointerOnScreenWhileTheRegionIsDragged) {
    Point pointer{150, 150};
    std::vector<Point> drops;
    const DovuTearOffDragRegion region{{},
                                       [&](Point point) { drops.push_back(point); },
                                       [&] { return pointer; },
                                       [] {
                                           return Rect{100, 100, 200, 100};
                                       }};
    const auto tree = layout(region.body(), {200, 100});
    Interaction interaction;
    interaction.pointerPressed(tree, {50, 50});
    pointer = {400, 150};
    interaction.pointerMoved(tree, Point{300, 50});
    interaction.pointerReleased(tree, {300, 50});
    EXPECT_EQ(drops, std::vector<Point>{(Point{400, 150})});
}

} // namespace
} // namespace dovu
