#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Views/View.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace platform::ui {

class LayoutTree;
class Node;

// What the pointer is doing to the tree, by node identity; buttons read it to draw pressed.
struct InteractionState {
    std::optional<std::uint64_t> pressed;
    std::set<std::uint64_t> hovered;
    // Scrolled distance of each scroll view along its axis.
    std::map<std::uint64_t, double> scrollOffsets;
    // The control the keyboard works on.
    std::optional<std::uint64_t> focused;
};

extern const EnvironmentKey<std::shared_ptr<const InteractionState>> interactionKey;

// Routes pointer events to the handlers of the current laid-out tree and keeps the pointer
// state between trees: the host lays each rebuild out with environment() so a pressed button
// stays pressed across rebuilds.
class Interaction {
public:
    // Hover enter and leave (nullopt when the pointer left the surface), and drag changes
    // while a press that started on a drag handler has moved far enough. Answers whether
    // state() changed.
    bool pointerMoved(const LayoutTree& tree, std::optional<Point> point);
    void pointerPressed(const LayoutTree& tree, Point point);
    // Runs the button pressed here, or the tap handler for `clickCount`, if the pointer is still
    // over it or still within where it was when pressed; returns whether an action ran. A
    // release over a control that the press did not land on runs nothing.
    bool pointerReleased(const LayoutTree& tree, Point point, int clickCount = 1);
    // Scrolls the innermost scroll view under `point` by the wheel's distance (points, positive
    // moves the content up or left); returns whether one moved.
    bool scrollWheel(const LayoutTree& tree, Point point, double dx, double dy);
    // Ends a press without an action (a lost grab, Escape); a drag in progress ends where it was.
    void pointerCancelled();
    // Tab and Shift-Tab move the focus through the tree's controls, around at the ends; Space runs
    // the focused control; the arrow keys step a focused slider. Answers whether the key was used.
    bool keyPressed(const LayoutTree& tree, const KeyPress& press);
    // Called with every new tree: the focus follows a binding that newly asks for it or lets it
    // go, and leaves a control that is gone. Answers whether it moved; the tree then still shows
    // the old focus and wants laying out again.
    bool adoptFocus(const LayoutTree& tree);

    const InteractionState& state() const { return *m_state; }
    EnvironmentValues environment(EnvironmentValues base = {}) const;

private:
    struct Drag {
        std::uint64_t identity = 0;
        std::function<void(const DragValue&)> onChanged;
        std::function<void(const DragValue&)> onEnded;
        double minimumDistance = 0;
        Point start;
        Rect frame;
        bool active = false;
        DragValue last;
    };
    // A press on a scroll indicator: the offset follows the pointer along the track.
    struct IndicatorDrag {
        std::uint64_t identity = 0;
        Axis axis = Axis::vertical;
        double startCoordinate = 0;
        double startOffset = 0;
        double offsetPerPoint = 0;
        double extent = 0;
    };
    // The hover nodes under the pointer by identity, in identity order.
    using HoverHandlers = std::vector<std::pair<std::uint64_t, std::shared_ptr<const Node>>>;

    // Answers whether the hovered views changed.
    bool updateHovers(const LayoutTree& tree, std::optional<Point> point);
    DragValue dragValue(const LayoutTree& tree, Point point);
    void endDrag();
    bool startIndicatorDrag(const LayoutTree& tree, Point point);
    // Tells the bindings of `tree` about the focus moving to `identity` (none: nowhere).
    void moveFocus(const LayoutTree& tree, std::optional<std::uint64_t> identity);

    std::optional<Drag> m_drag;
    // Where the pressed control was when it was pressed.
    Rect m_pressedFrame;
    std::optional<IndicatorDrag> m_indicatorDrag;
    // What each focus binding said or was told last, by binding identity.
    std::map<std::uint64_t, bool> m_focusBindings;
    std::shared_ptr<InteractionState> m_state = std::make_shared<InteractionState>();
    HoverHandlers m_hoverHandlers;
};

} // namespace platform::ui
