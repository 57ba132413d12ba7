#include "DovuNotchCore/Engine/NotchStateMachine.hpp"

#include <gtest/gtest.h>

#include <vector>

using notch::NotchStateMachine;
using notch::NotchStateTransition;
using State = notch::NotchVisualState;
using Event = NotchStateMachine::Event;

namespace {

struct Settings {
    bool enabled = true;
    bool autoExpandOnHover = true;
    bool hideInFullscreen = true;
};

struct Flags {
    bool pinned = false;
    bool clickOpened = false;
    bool pointerInside = false;
    bool dragHovering = false;
};

// One row: a machine built from `settings`, brought into place by `before`, then sent `event`.
struct Row {
    const char* name;
    Settings settings;
    std::vector<Event> before;
    Event event;
    NotchStateTransition expected; // previous, new, schedule, cancel, hidden
    Flags flags;
};

constexpr bool S = true; // schedule the hover timer
constexpr bool C = true; // cancel it
constexpr bool H = true; // hidden

NotchStateMachine prepared(const Row& row) {
    NotchStateMachine machine(row.settings.enabled, row.settings.autoExpandOnHover, row.settings.hideInFullscreen);
    for (const auto& event : row.before) {
        machine.send(event);
    }
    return machine;
}

const Settings noAutoExpand{true, false, true};
const Settings disabled{false, true, true};
const Settings showInFullscreen{true, true, false};
const Event fullscreen = Event::fullscreenChanged(true);
const Event peekOn = Event::peekActivityChanged(true);
const Event enter = Event::hoverEntered();
const Event elapsed = Event::hoverDelayElapsed();

const std::vector<Row> rows = {
    // Hover.
    {"hoverEnteredSchedules", {}, {}, enter, {State::collapsed, State::collapsed, S, !C, !H}, {.pointerInside = true}},
    {"hoverDelayElapsedExpands",
     {},
     {enter},
     elapsed,
     {State::collapsed, State::expanded, !S, !C, !H},
     {.pointerInside = true}},
    {"hoverExitedFallsToRest",
     {},
     {enter, elapsed},
     Event::hoverExited(),
     {State::expanded, State::collapsed, !S, C, !H},
     {}},
    {"hoverEnteredWhileExpanded",
     {},
     {Event::clickToggle()},
     enter,
     {State::expanded, State::expanded, !S, !C, !H},
     {.clickOpened = true, .pointerInside = true}},
    {"hoverEnteredWithoutAutoExpand",
     noAutoExpand,
     {},
     enter,
     {State::collapsed, State::collapsed, !S, !C, !H},
     {.pointerInside = true}},
    {"hoverDelayElapsedAfterExit",
     {},
     {enter, Event::hoverExited()},
     elapsed,
     {State::collapsed, State::collapsed, !S, !C, !H},
     {}},
    {"hoverEnteredWhileDisabled", disabled, {}, enter, {State::collapsed, State::collapsed, !S, C, H}, {}},
    {"hoverExitedWhileDragging",
     {},
     {Event::dragEntered(), enter},
     Event::hoverExited(),
     {State::dragTarget, State::dragTarget, !S, C, !H},
     {.dragHovering = true}},
    {"hoverExitedKeepsClickOpened",
     {},
     {enter, Event::clickToggle()},
     Event::hoverExited(),
     {State::expanded, State::expanded, !S, C, !H},
     {.clickOpened = true}},
    // Fullscreen.
    {"fullscreenHidesAndCollapses",
     {},
     {Event::togglePin()},
     fullscreen,
     {State::expanded, State::collapsed, !S, C, H},
     {}},
    {"fullscreenHoverIgnored", {}, {fullscreen}, enter, {State::collapsed, State::collapsed, !S, C, H}, {}},
    {"fullscreenClickIgnored",
     {},
     {fullscreen},
     Event::clickToggle(),
     {State::collapsed, State::collapsed, !S, C, H},
     {}},
    {"fullscreenDragUnhides",
     {},
     {fullscreen},
     Event::dragEntered(),
     {State::collapsed, State::dragTarget, !S, C, !H},
     {.dragHovering = true}},
    {"fullscreenDropCollapses",
     {},
     {fullscreen, Event::dragEntered(), Event::setPinned(true)},
     Event::dragDropped(),
     {State::dragTarget, State::collapsed, !S, C, H},
     {}},
    {"fullscreenDragExitCollapses",
     {},
     {fullscreen, Event::dragEntered()},
     Event::dragExited(),
     {State::dragTarget, State::collapsed, !S, C, H},
     {}},
    {"fullscreenShownWhenNotHiding",
     showInFullscreen,
     {},
     Event::fullscreenChanged(true),
     {State::collapsed, State::collapsed, !S, !C, !H},
     {}},
    {"fullscreenEndsBackToPeek",
     {},
     {peekOn, fullscreen},
     Event::fullscreenChanged(false),
     {State::collapsed, State::peek, !S, !C, !H},
     {}},
    // Clicks.
    {"clickOutsideWhilePinned",
     {},
     {Event::togglePin()},
     Event::clickOutside(),
     {State::expanded, State::expanded, !S, C, !H},
     {.pinned = true, .clickOpened = true}},
    {"clickOutsideClickOpenedToPeek",
     {},
     {peekOn, Event::clickToggle()},
     Event::clickOutside(),
     {State::expanded, State::peek, !S, C, !H},
     {}},
    {"clickToggleClosesPinnedToCollapsed",
     {},
     {peekOn, Event::togglePin()},
     Event::clickToggle(),
     {State::expanded, State::collapsed, !S, C, !H},
     {}},
    {"clickToggleOpens",
     {},
     {},
     Event::clickToggle(),
     {State::collapsed, State::expanded, !S, C, !H},
     {.clickOpened = true}},
    {"clickToggleWhileDisabled",
     disabled,
     {},
     Event::clickToggle(),
     {State::collapsed, State::collapsed, !S, !C, H},
     {}},
    // Peek.
    {"peekWhileCollapsed", {}, {}, peekOn, {State::collapsed, State::peek, !S, !C, !H}, {}},
    {"peekWhileExpandedOnlyRecords",
     {},
     {enter, elapsed},
     peekOn,
     {State::expanded, State::expanded, !S, !C, !H},
     {.pointerInside = true}},
    {"hoverExitedLandsOnRecordedPeek",
     {},
     {enter, elapsed, peekOn},
     Event::hoverExited(),
     {State::expanded, State::peek, !S, C, !H},
     {}},
    {"peekEndsToCollapsed",
     {},
     {peekOn},
     Event::peekActivityChanged(false),
     {State::peek, State::collapsed, !S, !C, !H},
     {}},
    // Settings.
    {"autoExpandOffWhileHoverExpanded",
     {},
     {enter, elapsed},
     Event::settingsUpdated(true, false, true),
     {State::expanded, State::collapsed, !S, C, !H},
     {.pointerInside = true}},
    {"autoExpandOffWhileClickOpened",
     {},
     {Event::clickToggle()},
     Event::settingsUpdated(true, false, true),
     {State::expanded, State::expanded, !S, !C, !H},
     {.clickOpened = true}},
    {"autoExpandOffWhilePinned",
     {},
     {Event::togglePin()},
     Event::settingsUpdated(true, false, true),
     {State::expanded, State::expanded, !S, !C, !H},
     {.pinned = true, .clickOpened = true}},
    {"disablingClearsEverything",
     {},
     {Event::togglePin(), enter, Event::dragEntered()},
     Event::settingsUpdated(false, true, true),
     {State::dragTarget, State::collapsed, !S, C, H},
     {}},
    {"enablingReturnsToRest",
     disabled,
     {peekOn},
     Event::settingsUpdated(true, true, true),
     {State::collapsed, State::peek, !S, !C, !H},
     {}},
    {"hidingInFullscreenNowCollapses",
     showInFullscreen,
     {Event::fullscreenChanged(true), Event::clickToggle()},
     Event::settingsUpdated(true, false, true),
     {State::expanded, State::collapsed, !S, C, H},
     {}},
    // Pin.
    {"togglePinTwiceWithPointerInside",
     {},
     {enter, elapsed, Event::togglePin()},
     Event::togglePin(),
     {State::expanded, State::expanded, !S, C, !H},
     {.pointerInside = true}},
    {"togglePinPins",
     {},
     {},
     Event::togglePin(),
     {State::collapsed, State::expanded, !S, C, !H},
     {.pinned = true, .clickOpened = true}},
    {"unpinWithoutPointerFallsToPeek",
     {},
     {peekOn, Event::togglePin()},
     Event::setPinned(false),
     {State::expanded, State::peek, !S, C, !H},
     {}},
    {"setPinnedTrueWhileDisabled",
     disabled,
     {},
     Event::setPinned(true),
     {State::collapsed, State::collapsed, !S, !C, H},
     {}},
    {"setPinnedFalseWhileDisabled",
     disabled,
     {},
     Event::setPinned(false),
     {State::collapsed, State::collapsed, !S, C, H},
     {}},
    {"setPinnedTrueInFullscreenIgnored",
     {},
     {fullscreen},
     Event::setPinned(true),
     {State::collapsed, State::collapsed, !S, !C, H},
     {}},
    {"pinWhileDraggingKeepsDropTarget",
     {},
     {Event::dragEntered()},
     Event::setPinned(true),
     {State::dragTarget, State::dragTarget, !S, C, !H},
     {.pinned = true, .clickOpened = true, .dragHovering = true}},
    // Expand and collapse.
    {"expandPinned",
     {},
     {},
     Event::expand(true),
     {State::collapsed, State::expanded, !S, C, !H},
     {.pinned = true, .clickOpened = true}},
    {"expandInFullscreenIgnored",
     {},
     {fullscreen},
     Event::expand(false),
     {State::collapsed, State::collapsed, !S, !C, H},
     {}},
    {"collapseClearsFlags",
     {},
     {Event::togglePin(), enter},
     Event::collapse(),
     {State::expanded, State::collapsed, !S, C, !H},
     {}},
    {"collapseWhileDisabled", disabled, {}, Event::collapse(), {State::collapsed, State::collapsed, !S, C, H}, {}},
    // Drag.
    {"dragEnteredShowsTarget",
     {},
     {},
     Event::dragEntered(),
     {State::collapsed, State::dragTarget, !S, C, !H},
     {.dragHovering = true}},
    {"dragEnteredWhileDisabled",
     disabled,
     {},
     Event::dragEntered(),
     {State::collapsed, State::collapsed, !S, !C, H},
     {}},
    {"hoverWhileDragging",
     {},
     {Event::dragEntered()},
     enter,
     {State::dragTarget, State::dragTarget, !S, !C, !H},
     {.pointerInside = true, .dragHovering = true}},
    {"dragDroppedOpensClickOpened",
     {},
     {Event::dragEntered()},
     Event::dragDropped(),
     {State::dragTarget, State::expanded, !S, C, !H},
     {.clickOpened = true}},
    {"dragExitedWithPointerExpands",
     {},
     {Event::dragEntered(), enter},
     Event::dragExited(),
     {State::dragTarget, State::expanded, !S, C, !H},
     {.pointerInside = true}},
    {"dragExitedWithoutPointerToRest",
     {},
     {peekOn, Event::dragEntered()},
     Event::dragExited(),
     {State::dragTarget, State::peek, !S, C, !H},
     {}},
    {"dragExitedHeldOpen",
     {},
     {Event::togglePin(), Event::dragEntered()},
     Event::dragExited(),
     {State::dragTarget, State::expanded, !S, C, !H},
     {.pinned = true, .clickOpened = true}},
};

} // namespace

class NotchStateMachineTable : public testing::TestWithParam<Row> {};

TEST_P(NotchStateMachineTable, transition) {
    const Row& row = GetParam();
    NotchStateMachine machine = prepared(row);
    const NotchStateTransition transition = machine.send(row.event);
    EXPECT_EQ(transition.previousState, row.expected.previousState);
    EXPECT_EQ(transition.newState, row.expected.newState);
    EXPECT_EQ(transition.shouldScheduleHoverExpand, row.expected.shouldScheduleHoverExpand);
    EXPECT_EQ(transition.shouldCancelHoverExpand, row.expected.shouldCancelHoverExpand);
    EXPECT_EQ(transition.isHidden, row.expected.isHidden);
    EXPECT_EQ(machine.isPinnedOpen(), row.flags.pinned);
    EXPECT_EQ(machine.isClickOpened(), row.flags.clickOpened);
    EXPECT_EQ(machine.isPointerInside(), row.flags.pointerInside);
    EXPECT_EQ(machine.isDragHovering(), row.flags.dragHovering);
}

INSTANTIATE_TEST_SUITE_P(NotchStateMachine, NotchStateMachineTable, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Every event from every state reached by the table: the transition reports the machine as it
// now stands and never asks to schedule and cancel at once.
TEST(NotchStateMachine, transitionsAreConsistentFromEveryTableState) {
    const std::vector<Event> events = {
        Event::setPinned(true),
        Event::setPinned(false),
        Event::expand(false),
        Event::expand(true),
        Event::fullscreenChanged(true),
        Event::fullscreenChanged(false),
        Event::peekActivityChanged(true),
        Event::peekActivityChanged(false),
        Event::settingsUpdated(true, true, true),
        Event::settingsUpdated(true, false, false),
        Event::settingsUpdated(false, true, true),
        enter,
        elapsed,
        Event::hoverExited(),
        Event::dragEntered(),
        Event::dragExited(),
        Event::dragDropped(),
        Event::clickToggle(),
        Event::clickOutside(),
        Event::togglePin(),
        Event::collapse(),
    };
    for (const auto& row : rows) {
        for (std::size_t index = 0; index < events.size(); ++index) {
            SCOPED_TRACE(std::string(row.name) + " then event " + std::to_string(index));
            NotchStateMachine machine = prepared(row);
            const auto before = machine.visualState();
            const auto transition = machine.send(events[index]);
            EXPECT_EQ(transition.previousState, before);
            EXPECT_EQ(transition.newState, machine.visualState());
            EXPECT_EQ(transition.isHidden, machine.isHidden());
            EXPECT_FALSE(transition.shouldScheduleHoverExpand && transition.shouldCancelHoverExpand);
            if (events[index].kind != Event::Kind::hoverEntered) {
                EXPECT_FALSE(transition.shouldScheduleHoverExpand);
            }
        }
    }
}

TEST(NotchStateMachine, togglePinIsSetPinnedOfTheOpposite) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NotchStateMachine toggled = prepared(row);
        NotchStateMachine set = prepared(row);
        const bool opposite = !set.isPinnedOpen();
        EXPECT_EQ(toggled.send(Event::togglePin()), set.send(Event::setPinned(opposite)));
        EXPECT_EQ(toggled, set);
    }
}
