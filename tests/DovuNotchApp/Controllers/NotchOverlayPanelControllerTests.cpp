#include "DovuNotchApp/Controllers/NotchOverlayPanelController.hpp"

#include "DovuNotchApp/Controllers/OverlayFakes.hpp"
#include "fakes/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using notch::NotchVisualState;
using overlay_fakes::FakeOverlayModel;
using overlay_fakes::FakeOverlayPanel;
using Kind = notch::NotchStateMachine::Event::Kind;
using platform::Point;
using platform::Rect;
using namespace std::chrono_literals;

namespace {

class OverlayPanel : public testing::Test {
protected:
    explicit OverlayPanel(notch::NotchScreenInput screen = overlay_fakes::plainScreen(),
                          bool seesPointerOnlyOverItsWindows = false)
        : model(timers, screen),
          controller({model, pointer, timers,
                      [this](const Rect& frame) {
                          auto made = std::make_unique<FakeOverlayPanel>(frame);
                          panel = made.get();
                          return made;
                      },
                      [this](Point point) { return otherWindow.contains(point); }, seesPointerOnlyOverItsWindows,
                      [this](std::function<void(bool)> crossed) {
                          compositorCrossed = std::move(crossed);
                          return platform::Subscription([this] { compositorCrossed = nullptr; });
                      }}) {
        model.onStateOrGeometryChanged = [this] { controller.applyCurrentState(true); };
        model.isPointerInsideIsland = [this] { return controller.isMouseInsideHoverArea(8); };
    }

    void show() {
        controller.showPanel();
        model.takeEvents();
    }
    Point overIsland() const { return model.geometry().collapsedRect.center(); }
    // Hovers until the island is open and its resize has settled.
    void expandByHover() {
        pointer.moveTo(overIsland());
        timers.advance(1000ms);
        ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
        model.takeEvents();
    }

    fakes::FakeScheduler timers;
    overlay_fakes::FakePointer pointer;
    FakeOverlayModel model;
    FakeOverlayPanel* panel = nullptr;
    Rect otherWindow{1200, 400, 400, 300};
    // What the compositor tells of the pointer over the panel's window, while followed.
    std::function<void(bool over)> compositorCrossed;
    notch::NotchOverlayPanelController controller;
};

} // namespace

TEST_F(OverlayPanel, showsTheCollapsedPillAtTheTopCentreWithoutAnimation) {
    show();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->currentFrame, (Rect{866, 6, 188, 28}));
    EXPECT_EQ(panel->minimumSize, (platform::Size{188, 28}));
    EXPECT_EQ(panel->maximumSize, (platform::Size{188, 28}));
    EXPECT_EQ(panel->animations, 0);
    EXPECT_TRUE(controller.hasMouseMoveMonitors());
    EXPECT_FALSE(controller.hasClickOutsideMonitor());
}

TEST_F(OverlayPanel, hoverExpandsAfterTheDelayWithAnAnimatedResize) {
    show();
    pointer.moveTo(overIsland());
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered});
    timers.advance(FakeOverlayModel::hoverDelay);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverDelayElapsed});
    ASSERT_EQ(model.visualState(), NotchVisualState::expanded);

    const Rect expanded = model.geometry().expandedRect;
    EXPECT_EQ(panel->currentFrame, expanded);
    EXPECT_EQ(panel->animations, 1);
    EXPECT_DOUBLE_EQ(panel->lastAnimationSeconds, 0.18);
    EXPECT_EQ(panel->lastCurve.control1, (Point{0.2, 0.9}));
    EXPECT_TRUE(controller.isAnimatingResize());
    EXPECT_EQ(panel->maximumSize, (platform::Size{expanded.width + 2, expanded.height + 2}));
    EXPECT_TRUE(controller.hasClickOutsideMonitor());

    timers.advance(220ms);
    EXPECT_FALSE(controller.isAnimatingResize());
    EXPECT_EQ(panel->minimumSize, expanded.size());
    EXPECT_EQ(panel->maximumSize, expanded.size());
}

TEST_F(OverlayPanel, leavingCollapsesOnlyAfterTheGraceAndOnlyWhenStillOutside) {
    show();
    expandByHover();
    const Rect expanded = model.geometry().expandedRect;

    struct Row {
        std::string name;
        Point restsAt;
        bool movesThere;
        bool collapses;
    };
    const std::vector<Row> rows{
        {"backInside", expanded.center(), true, false},
        {"withinSixPointsOfTheArea", {expanded.maxX() + 14 + 4, expanded.midY()}, false, false},
        {"farAway", {5, 900}, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pointer.moveTo({5, 900});
        timers.advance(100ms);
        pointer.moveTo({6, 901});
        EXPECT_TRUE(controller.hasPendingHoverExitCheck());
        if (row.movesThere) {
            timers.advance(40ms);
            pointer.moveTo(row.restsAt);
            EXPECT_FALSE(controller.hasPendingHoverExitCheck());
        } else {
            pointer.where = row.restsAt;
        }
        timers.advance(300ms);
        EXPECT_EQ(model.visualState() != NotchVisualState::expanded, row.collapses);
        EXPECT_EQ(model.takeEvents().empty(), !row.collapses);
    }
}

TEST_F(OverlayPanel, anExitDuringTheResizeWaitsForTheSettle) {
    show();
    pointer.moveTo(overIsland());
    timers.advance(FakeOverlayModel::hoverDelay);
    ASSERT_TRUE(controller.isAnimatingResize());
    model.takeEvents();

    timers.advance(50ms);
    pointer.moveTo({5, 900});
    EXPECT_FALSE(controller.hasPendingHoverExitCheck());
    timers.advance(200ms);
    EXPECT_TRUE(controller.hasPendingHoverExitCheck());
    timers.advance(300ms);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverExited});
    EXPECT_NE(model.visualState(), NotchVisualState::expanded);
}

TEST_F(OverlayPanel, aResizeAsksWhereThePointerIsWhenItSettlesNotAtEachStep) {
    show();
    pointer.moveTo(overIsland());
    timers.advance(FakeOverlayModel::hoverDelay);
    ASSERT_TRUE(controller.isAnimatingResize());
    panel->container.pointerCrossedEdge(true);
    const int before = pointer.locationReads;
    for (int step = 0; step < 10; ++step) {
        panel->reportPlacement();
        timers.advance(10ms);
    }
    EXPECT_EQ(pointer.locationReads, before) << "the steps of the resize";

    timers.advance(notch::NotchOverlayPanelController::resizeSettleDelay);
    ASSERT_FALSE(controller.isAnimatingResize());
    EXPECT_GT(pointer.locationReads, before) << "where it settled";
    panel->reportPlacement();
    panel->reportPlacement();
    const int settled = pointer.locationReads;
    timers.advance(1ms);
    EXPECT_EQ(pointer.locationReads, settled + 1) << "two reports on one turn of the loop";
}

TEST_F(OverlayPanel, clicksOutsideCollapseButNotOverThePanelOrAnotherAppWindowOrWhenPinned) {
    show();
    expandByHover();
    pointer.pressAt(model.geometry().expandedRect.center());
    pointer.pressAt(otherWindow.center());
    EXPECT_TRUE(model.takeEvents().empty());

    model.applyStateEvent(notch::NotchStateMachine::Event::togglePin());
    EXPECT_FALSE(controller.hasClickOutsideMonitor());
    pointer.pressAt({5, 900});
    model.applyStateEvent(notch::NotchStateMachine::Event::togglePin());
    model.takeEvents();
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);

    ASSERT_TRUE(controller.hasClickOutsideMonitor());
    pointer.pressAt({5, 900});
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::clickOutside});
    EXPECT_EQ(model.visualState(), NotchVisualState::collapsed);
    EXPECT_FALSE(controller.hasClickOutsideMonitor());
}

TEST_F(OverlayPanel, escapeEndsTheSearchFirstThenCollapses) {
    show();
    expandByHover();
    model.searchActive = true;
    panel->onEscapePressed();
    EXPECT_FALSE(model.searchActive);
    EXPECT_TRUE(model.takeEvents().empty());
    panel->onEscapePressed();
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::collapse});
}

TEST_F(OverlayPanel, anOpenSearchKeepsTheIslandOpenWhenThePointerLeaves) {
    show();
    expandByHover();
    model.searchActive = true;
    pointer.moveTo({5, 900});
    timers.advance(1000ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);
}

TEST_F(OverlayPanel, aDropStagesTheFilesAndOpensTheShelf) {
    show();
    auto& container = panel->container;
    container.draggingEntered();
    EXPECT_EQ(model.visualState(), NotchVisualState::dragTarget);
    EXPECT_EQ(panel->currentFrame, model.geometry().dragTargetRect);
    EXPECT_FALSE(controller.hasClickOutsideMonitor());

    ASSERT_TRUE(container.performDragOperation({"/tmp/a.txt", "/tmp/b"}));
    container.draggingEnded();
    EXPECT_EQ(model.takeEvents(), (std::vector{Kind::dragEntered, Kind::dragDropped}));
    EXPECT_EQ(model.shelfFiles, (std::vector<std::filesystem::path>{"/tmp/a.txt", "/tmp/b"}));
    EXPECT_EQ(model.selectedTab, notch::NotchTab::shelf);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);

    container.draggingEntered();
    EXPECT_FALSE(container.performDragOperation({}));
    EXPECT_EQ(model.takeEvents(), (std::vector{Kind::dragEntered, Kind::dragExited}));
}

TEST_F(OverlayPanel, hidingOrdersOutAndForgetsTheHover) {
    using Event = notch::NotchStateMachine::Event;
    show();
    pointer.moveTo(overIsland());
    model.applyStateEvent(Event::settingsUpdated(false, true, true));
    model.takeEvents();
    EXPECT_FALSE(panel->visible);
    timers.advance(50ms);
    pointer.moveTo({5, 900});
    EXPECT_FALSE(controller.hasPendingHoverExitCheck());
    timers.advance(1000ms);
    EXPECT_TRUE(model.takeEvents().empty());

    model.applyStateEvent(Event::settingsUpdated(true, true, true));
    model.takeEvents();
    EXPECT_TRUE(panel->visible);
    timers.advance(50ms);
    pointer.moveTo(overIsland());
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered});
}

TEST_F(OverlayPanel, reapplyingAnUnchangedStateWritesNothing) {
    show();
    const int frames = panel->frameWrites;
    const int limits = panel->limitWrites;
    controller.applyCurrentState(true);
    controller.applyCurrentState(false);
    EXPECT_EQ(panel->frameWrites, frames);
    EXPECT_EQ(panel->limitWrites, limits);
}

TEST_F(OverlayPanel, pointerEvaluationIsThrottledButTheLastPositionCounts) {
    show();
    timers.advance(1000ms);
    pointer.moveTo({5, 900});
    timers.advance(10ms);
    pointer.moveTo(overIsland());
    EXPECT_TRUE(model.takeEvents().empty());
    timers.advance(30ms);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered});
}

TEST_F(OverlayPanel, hoverAreaFollowsTheState) {
    show();
    const auto geometry = model.geometry();
    const Rect collapsed = geometry.collapsedRect;
    const Rect notch = geometry.notchRect;
    const double left = std::min(collapsed.x, notch.x);
    const double right = std::max(collapsed.maxX(), notch.maxX());
    const double bottom = std::max(collapsed.maxY(), notch.maxY());
    const double top = std::min(collapsed.y, notch.y);
    EXPECT_EQ(controller.activeHoverHitRect(0), (Rect{left - 14, top - 4, right - left + 28, bottom - top + 12}));
    EXPECT_EQ(controller.activeHoverHitRect(8), (Rect{left - 22, top - 4, right - left + 44, bottom - top + 20}));

    expandByHover();
    const Rect expanded = geometry.expandedRect;
    EXPECT_EQ(controller.activeHoverHitRect(6),
              (Rect{expanded.x - 20, expanded.y - 20, expanded.width + 40, expanded.height + 40}));
}

TEST_F(OverlayPanel, thePointerGoesUnwatchedForAnEvaluationNearTheIslandAndLongerFarAway) {
    show();
    const Rect area = controller.activeHoverHitRect(0);
    struct Case {
        const char* name;
        Point where;
        std::chrono::milliseconds pause;
    };
    const Case cases[] = {
        {"within reach",
         {area.midX(), area.maxY() + 150},
         notch::NotchOverlayPanelController::pointerEvaluationInterval},
        // As long as a quick hand needs to come within reach.
        {"400 points beyond reach", {area.midX(), area.maxY() + 160 + 400}, 50ms},
        {"far away", {5, 900}, notch::NotchOverlayPanelController::longestMotionPause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timers.advance(100ms);
        pointer.moveTo(c.where);
        EXPECT_EQ(pointer.motionPause, c.pause);
    }
    model.applyStateEvent(notch::NotchStateMachine::Event::expand(false));
    EXPECT_EQ(pointer.motionPause, notch::NotchOverlayPanelController::pointerEvaluationInterval);
}

TEST_F(OverlayPanel, theHoverDelayCountsFromThePointersOwnMove) {
    show();
    timers.advance(1000ms);
    // Reported 100 ms after it happened: the island opens 120 ms later.
    pointer.moveTo(overIsland(), 100ms);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered});
    timers.advance(119ms);
    EXPECT_NE(model.visualState(), NotchVisualState::expanded);
    timers.advance(1ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);

    // Seen late by the throttled evaluation: still the delay after the move itself.
    pointer.moveTo({5, 900});
    timers.advance(1000ms);
    ASSERT_EQ(model.visualState(), NotchVisualState::collapsed);
    pointer.moveTo({5, 800});
    timers.advance(10ms);
    pointer.moveTo(overIsland());
    timers.advance(22ms);
    EXPECT_EQ(model.takeEvents().back(), Kind::hoverEntered);
    timers.advance(197ms);
    EXPECT_NE(model.visualState(), NotchVisualState::expanded);
    timers.advance(1ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);
}

TEST_F(OverlayPanel, thePointerIsFollowedOffThePanelEvenWhenNoMoveIsReported) {
    show();
    expandByHover();
    const Rect expanded = model.geometry().expandedRect;
    // Put where it is without moving (a warp): the monitor reports nothing, the panel only its
    // edge, and nothing at all beyond the panel.
    struct Case {
        const char* name;
        std::vector<Point> path;
    };
    const Case cases[] = {
        {"down and away", {{expanded.midX(), expanded.maxY() + 6}, {expanded.midX(), 300}, {expanded.midX(), 700}}},
        {"along the top edge", {{expanded.maxX() + 10, 3}, {expanded.maxX() + 120, 3}, {1900, 3}}},
        {"aslant", {{expanded.maxX() + 4, expanded.maxY() + 4}, {1500, 400}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pointer.where = expanded.center();
        panel->container.pointerCrossedEdge(true);
        ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
        EXPECT_FALSE(controller.isFollowingPointer()) << "nothing to follow over the panel";

        panel->container.pointerCrossedEdge(false);
        for (const Point step : c.path) {
            pointer.where = step;
            timers.advance(12ms);
        }
        timers.advance(notch::NotchOverlayPanelController::pointerEvaluationInterval +
                       notch::NotchOverlayPanelController::hoverExitGrace);
        EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverExited});
        ASSERT_EQ(model.visualState(), NotchVisualState::collapsed);
        EXPECT_FALSE(controller.isFollowingPointer()) << "nothing followed once outside";

        // Back onto the pill's pixel where the last hover began: only its edge says so.
        pointer.where = overIsland();
        panel->container.pointerCrossedEdge(true);
        EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered});
        timers.advance(1000ms);
        ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
        model.takeEvents();
    }
}

TEST_F(OverlayPanel, whileTheExitGraceRunsOnlyItsCheckLooksAtThePointer) {
    show();
    expandByHover();
    const Rect expanded = model.geometry().expandedRect;
    // Put away without a move; the next look finds it gone and starts the grace.
    pointer.where = {5, 900};
    for (int step = 0; step < 100 && !controller.hasPendingHoverExitCheck(); ++step) {
        timers.advance(1ms);
    }
    ASSERT_TRUE(controller.hasPendingHoverExitCheck());
    const int reads = pointer.locationReads;
    // Back beside the panel within the grace, still within the island's reach.
    pointer.where = {expanded.maxX() + 10, expanded.midY()};
    timers.advance(notch::NotchOverlayPanelController::hoverExitGrace - 1ms);
    EXPECT_EQ(pointer.locationReads, reads) << "nothing asked during the grace";
    timers.advance(1ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);
    EXPECT_TRUE(model.takeEvents().empty());
    EXPECT_TRUE(controller.isFollowingPointer()) << "found within reach and followed again";

    pointer.where = {5, 900};
    timers.advance(notch::NotchOverlayPanelController::pointerEvaluationInterval +
                   notch::NotchOverlayPanelController::hoverExitGrace);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverExited});
}

TEST_F(OverlayPanel, aPointerRestingBesideThePanelInsideTheAreaKeepsItOpenUntilItMovesOn) {
    show();
    expandByHover();
    const Rect expanded = model.geometry().expandedRect;
    panel->container.pointerCrossedEdge(false);
    pointer.where = {expanded.maxX() + 10, expanded.midY()};
    timers.advance(2000ms);
    ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
    EXPECT_TRUE(model.takeEvents().empty());

    pointer.where = {5, 900};
    timers.advance(400ms);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverExited});
}

TEST_F(OverlayPanel, hoverAndClicksFindThePanelWhereTheWindowManagerKeepsIt) {
    struct Case {
        const char* name;
        Point shift;
    };
    const Case cases[] = {
        {"below a top bar", {0, 26}},
        {"centred on the screen", {0, 521}},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->placeShiftedBy(c.shift);
        timers.advance(1ms);
        const auto placed = [&](const Rect& asked) {
            return Rect{asked.x + c.shift.x, asked.y + c.shift.y, asked.width, asked.height};
        };
        const Rect pill = model.geometry().collapsedRect;
        pointer.moveTo(pill.center());
        timers.advance(1000ms);
        EXPECT_TRUE(model.takeEvents().empty()) << "where the pill was asked for, nothing";

        pointer.moveTo(placed(pill).center());
        EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered});
        timers.advance(1000ms);
        ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
        model.takeEvents();

        const Rect open = placed(model.geometry().expandedRect);
        pointer.pressAt({open.midX(), open.maxY() - 2});
        EXPECT_EQ(model.visualState(), NotchVisualState::expanded) << "a press on the island as placed";
        pointer.moveTo({open.midX(), open.maxY() + 30});
        timers.advance(1000ms);
        EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverExited});
        pointer.moveTo({5, 900});
        timers.advance(1000ms);
        model.takeEvents();
    }
}

TEST_F(OverlayPanel, hoverFindsThePillWhereTheWindowManagerEnlargesAndCentresIt) {
    show();
    panel->placeCentredOn({0, 0, 1920, 1080}, {75, 50});
    timers.advance(1ms);
    const Rect placedPill{866, 515, 188, 50};
    ASSERT_EQ(panel->placedFrame(), placedPill);
    pointer.moveTo(model.geometry().collapsedRect.center());
    timers.advance(1000ms);
    EXPECT_TRUE(model.takeEvents().empty()) << "where the pill was asked for, nothing";

    pointer.moveTo({placedPill.midX(), placedPill.maxY() - 3});
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered}) << "the part the window manager added";
    timers.advance(1000ms);
    ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
    model.takeEvents();

    pointer.moveTo({5, 900});
    for (int step = 0; step < 100 && model.visualState() != NotchVisualState::collapsed; ++step) {
        timers.advance(10ms);
    }
    ASSERT_TRUE(controller.isAnimatingResize());
    model.takeEvents();
    // A report from halfway through the shrinking, centred as every size is.
    panel->currentFrame = {700, 6, 520, 150};
    panel->reportPlacement();
    pointer.moveTo({760, 600});
    timers.advance(1ms);
    EXPECT_TRUE(model.takeEvents().empty()) << "a size on the way is not where the pill is";

    timers.advance(1000ms);
    EXPECT_TRUE(model.takeEvents().empty());
    pointer.moveTo(placedPill.center());
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverEntered});
}

TEST_F(OverlayPanel, hoverFindsTheGrownPillAgainWhereItsPlaceWasToldDuringTheCollapse) {
    show();
    panel->reportsOnlyMoves = true;
    panel->placeCentredOn({0, 0, 1920, 1080}, {75, 50});
    timers.advance(1ms);
    const Rect placedPill{866, 515, 188, 50};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pointer.moveTo({placedPill.midX(), placedPill.maxY() - 3});
        timers.advance(1000ms);
        ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
        pointer.moveTo({5, 900});
        timers.advance(1000ms);
        ASSERT_EQ(model.visualState(), NotchVisualState::collapsed);
    }
}

TEST_F(OverlayPanel, pressesAreWatchedOnlyWhileAClickOutsideWouldClose) {
    show();
    EXPECT_FALSE(pointer.watchesPresses);
    expandByHover();
    EXPECT_TRUE(pointer.watchesPresses);
    model.applyStateEvent(notch::NotchStateMachine::Event::togglePin());
    EXPECT_FALSE(pointer.watchesPresses);
    model.applyStateEvent(notch::NotchStateMachine::Event::togglePin());
    EXPECT_TRUE(pointer.watchesPresses);
    model.applyStateEvent(notch::NotchStateMachine::Event::collapse());
    EXPECT_FALSE(pointer.watchesPresses);
}

TEST_F(OverlayPanel, searchFocusShowsAndActivatesThePanel) {
    controller.focusPanelForSearch();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->keyRequests, 1);
}

TEST_F(OverlayPanel, tearDownRemovesTheMonitorsAndThePanel) {
    show();
    expandByHover();
    pointer.moveTo({5, 900});
    controller.tearDown();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_FALSE(controller.hasMouseMoveMonitors());
    EXPECT_FALSE(controller.hasClickOutsideMonitor());
    EXPECT_EQ(timers.pendingCount(), 0U);
    EXPECT_FALSE(pointer.onMoved);
}

namespace {

class NotchedOverlayPanel : public OverlayPanel {
protected:
    NotchedOverlayPanel() : OverlayPanel(overlay_fakes::notchedScreen()) {}
};

} // namespace

TEST_F(NotchedOverlayPanel, sitsOverTheHousingAndJumpsWhenTheDisplayModeChanges) {
    show();
    const auto notched = model.geometry();
    ASSERT_EQ(notched.displayMode, notch::NotchDisplayMode::hardwareNotch);
    EXPECT_EQ(panel->currentFrame, notched.collapsedRect);
    EXPECT_EQ(panel->currentFrame.y, 0);
    // The top edge of the screen itself is over the island.
    EXPECT_TRUE(controller.activeHoverHitRect(0).contains({notched.notchRect.midX(), 0}));

    model.currentGeometry =
        notch::NotchGeometryCalculator::calculate(overlay_fakes::plainScreen(), notch::NotchSettings{});
    model.applyStateEvent(notch::NotchStateMachine::Event::expand(false));
    EXPECT_EQ(panel->animations, 0);
    EXPECT_EQ(panel->currentFrame, model.geometry().expandedRect);
    EXPECT_FALSE(controller.isAnimatingResize());
}

namespace {

// Under XWayland: the pointer keeps its last X position when it leaves for a native surface.
class XWaylandOverlayPanel : public OverlayPanel {
protected:
    XWaylandOverlayPanel() : OverlayPanel(overlay_fakes::plainScreen(), true) {}
};

} // namespace

TEST_F(XWaylandOverlayPanel, leavingThePanelForAnotherSurfaceClosesWhereverThePositionStayed) {
    show();
    expandByHover();
    const Rect expanded = model.geometry().expandedRect;
    pointer.where = {expanded.midX(), expanded.midY()};
    panel->container.pointerCrossedEdge(true);
    panel->container.pointerCrossedEdge(false);
    timers.advance(400ms);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverExited});
    ASSERT_EQ(model.visualState(), NotchVisualState::collapsed);
    EXPECT_FALSE(controller.isFollowingPointer());

    // Back over the pill at the same spot: its window says so.
    pointer.where = overIsland();
    timers.advance(1000ms);
    EXPECT_TRUE(model.takeEvents().empty()) << "the position alone is the old one";
    panel->container.pointerCrossedEdge(true);
    timers.advance(1000ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);

    // Leaving through the margin around the panel: the position there decides.
    panel->container.pointerCrossedEdge(false);
    pointer.where = {expanded.maxX() + 10, expanded.midY()};
    timers.advance(1000ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);
}

TEST_F(XWaylandOverlayPanel, theCompositorsLeaveClosesAHoverOpenedIslandWhileItsWindowHearsNone) {
    show();
    EXPECT_FALSE(compositorCrossed) << "nothing followed at rest";
    expandByHover();
    ASSERT_TRUE(compositorCrossed);
    const Rect expanded = model.geometry().expandedRect;
    // The X position stays on the island; only the compositor knows better.
    pointer.where = {expanded.midX(), expanded.maxY() - 2};
    compositorCrossed(true);
    compositorCrossed(false);
    timers.advance(100ms);
    compositorCrossed(true);
    timers.advance(1000ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded) << "back on it within the grace";
    compositorCrossed(false);
    panel->container.pointerCrossedEdge(true);
    timers.advance(400ms);
    EXPECT_EQ(model.takeEvents(), std::vector{Kind::hoverExited}) << "the window's late enter counts no more";
    EXPECT_EQ(model.visualState(), NotchVisualState::collapsed);
    EXPECT_FALSE(compositorCrossed) << "no longer followed once closed";

    // Back over the pill: the window's own enter opens it again, and the compositor is asked again.
    pointer.where = overIsland();
    panel->container.pointerCrossedEdge(true);
    timers.advance(1000ms);
    ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
    EXPECT_TRUE(compositorCrossed);
}

TEST_F(XWaylandOverlayPanel, theCompositorIsAskedOnlyWhileAHoverAloneHoldsTheIslandOpen) {
    using Event = notch::NotchStateMachine::Event;
    show();
    model.applyStateEvent(Event::clickToggle());
    ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
    EXPECT_FALSE(compositorCrossed) << "its focus tells of a click elsewhere";
    model.applyStateEvent(Event::collapse());
    expandByHover();
    EXPECT_TRUE(compositorCrossed);
    model.applyStateEvent(Event::togglePin());
    EXPECT_FALSE(compositorCrossed) << "pinned open";
}

TEST_F(OverlayPanel, movesOverThePanelGoUnwatchedUntilItsLeaveOrAPressOnIt) {
    show();
    expandByHover();
    const Rect expanded = model.geometry().expandedRect;
    pointer.where = expanded.center();
    panel->container.pointerCrossedEdge(true);
    EXPECT_TRUE(pointer.ignoresMotion) << "the panel's own crossings tell where the pointer is";
    const int reads = pointer.locationReads;
    for (int step = 0; step < 14; ++step) {
        pointer.moveTo({expanded.midX() + 3 * (step % 8), expanded.midY() + step % 8});
        timers.advance(100ms);
    }
    EXPECT_EQ(pointer.locationReads, reads) << "a glide over the panel asks the window system nothing";
    EXPECT_FALSE(controller.isFollowingPointer());

    // A press may begin a drag, and the window hears no leave while the button is down.
    pointer.pressAt(expanded.center());
    EXPECT_FALSE(pointer.ignoresMotion);
    panel->container.pointerCrossedEdge(true);
    EXPECT_TRUE(pointer.ignoresMotion);

    panel->container.pointerCrossedEdge(false);
    EXPECT_FALSE(pointer.ignoresMotion);
    pointer.moveTo({expanded.midX(), 700});
    timers.advance(notch::NotchOverlayPanelController::pointerEvaluationInterval +
                   notch::NotchOverlayPanelController::hoverExitGrace);
    EXPECT_EQ(model.visualState(), NotchVisualState::collapsed);
}

TEST_F(XWaylandOverlayPanel, movesOverThePanelStayWatchedWhereItsLeaveMayNotCome) {
    show();
    expandByHover();
    panel->container.pointerCrossedEdge(true);
    EXPECT_FALSE(pointer.ignoresMotion);
}

TEST_F(OverlayPanel, underX11TheCompositorIsNeverAsked) {
    show();
    expandByHover();
    EXPECT_FALSE(compositorCrossed);
}

TEST_F(OverlayPanel, underX11ThePositionOutranksALeaveOfThePanel) {
    show();
    expandByHover();
    // Another window over the island: the pointer is on it, and on the island's area too.
    panel->container.pointerCrossedEdge(false);
    timers.advance(1000ms);
    EXPECT_EQ(model.visualState(), NotchVisualState::expanded);
}

TEST_F(XWaylandOverlayPanel, anIslandOpenedByAClickTakesTheFocusAndClosesWhenItGoesToAnotherProgram) {
    using Event = notch::NotchStateMachine::Event;
    struct Case {
        const char* name;
        std::function<void()> open;
        bool takesFocus;
    };
    const Case cases[] = {
        {"a click or the hot key", [&] { model.applyStateEvent(Event::clickToggle()); }, true},
        {"the search", [&] { model.applyStateEvent(Event::expand(false)); }, true},
        {"hover", [&] { expandByHover(); }, false},
        {"pinned", [&] { model.applyStateEvent(Event::togglePin()); }, true},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int requests = panel->keyRequests;
        c.open();
        ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
        EXPECT_EQ(panel->keyRequests - requests, c.takesFocus ? 1 : 0);
        EXPECT_EQ(panel->takesFocus, c.takesFocus);
        model.takeEvents();

        panel->onFocusLeftApp();
        const bool closes = c.takesFocus && !model.isPinnedOpen();
        EXPECT_EQ(model.visualState() != NotchVisualState::expanded, closes);
        model.applyStateEvent(Event::setPinned(false));
        model.applyStateEvent(Event::collapse());
        pointer.moveTo({5, 900});
        timers.advance(1000ms);
        model.takeEvents();
        // The pill leaves the focus to the program in use, also where it follows the pointer.
        EXPECT_FALSE(panel->takesFocus);
    }
    // Hidden while open (a full-screen window): it gives the focus up too.
    model.applyStateEvent(Event::clickToggle());
    ASSERT_TRUE(panel->takesFocus);
    model.hiddenOverride = true;
    controller.applyCurrentState(true);
    EXPECT_FALSE(panel->takesFocus);
}

TEST_F(OverlayPanel, underX11AnIslandOpenedByAClickLeavesTheFocusWhereItIs) {
    show();
    model.applyStateEvent(notch::NotchStateMachine::Event::clickToggle());
    ASSERT_EQ(model.visualState(), NotchVisualState::expanded);
    EXPECT_EQ(panel->keyRequests, 0);
}
