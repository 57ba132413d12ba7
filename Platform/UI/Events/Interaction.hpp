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

namespace platform::ui {

class LayoutTree;

// What the pointer is doing to the tree, by node identity; buttons read it to draw pressed.
struct InteractionState {
    std::optional<std::uint64_t> pressed;
    std::set<std::uint64_t> hovered;
    // Scrolled distance of each scroll view along its axis.
    std::map<std::uint64_t, double> scrollOffsets;
};

extern const EnvironmentKey<std::shared_ptr<const InteractionState>> interactionKey;

// Routes pointer events to the handlers of the current laid-out tree and keeps the pointer
// state between trees: the host lays each rebuild out with environment() so a pressed button
// stays pressed across rebuilds.
class Interaction {
public:
    // Hover enter and leave (nullopt when the pointer left the surface), and drag changes
    // while a press that started on a drag handler has moved far enough.
    void pointerMoved(const LayoutTree& tree, std::optional<Point> point);
    void pointerPressed(const LayoutTree& tree, Point point);
    // Runs the button pressed here, or the tap handler for `clickCount`, if the pointer is still
    // over it; returns whether an action ran.
    bool pointerReleased(const LayoutTree& tree, Point point, int clickCount = 1);
    // Scrolls the innermost scroll view under `point` by the wheel's distance (points, positive
    // moves the content up or left); returns whether one moved.
    bool scrollWheel(const LayoutTree& tree, Point point, double dx, double dy);
    // Ends a press without an action (a lost grab, Escape); a drag in progress ends where it was.
    void pointerCancelled();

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
    DragValue dragValue(const LayoutTree& tree, Point point);
    void endDrag();

    std::optional<Drag> m_drag;
    std::shared_ptr<InteractionState> m_state = std::make_shared<InteractionState>();
    std::map<std::uint64_t, std::function<void(bool)>> m_hoverHandlers;
};

} // namespace platform::ui
