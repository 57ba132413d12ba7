#include "Platform/UI/Events/Interaction.hpp"

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

const EnvironmentKey<std::shared_ptr<const InteractionState>> interactionKey{nullptr};

DragValue Interaction::dragValue(const LayoutTree& tree, Point point) {
    // The view may have moved since the press: read its frame from the current tree.
    if (const ElementRef element = tree.findIdentity(m_drag->identity)) {
        m_drag->frame = element.frame();
    }
    const Rect& frame = m_drag->frame;
    return {
        {m_drag->start.x - frame.x, m_drag->start.y - frame.y}, {point.x - frame.x, point.y - frame.y}, frame.size()};
}

void Interaction::endDrag() {
    if (m_drag && m_drag->active && m_drag->onEnded) {
        m_drag->onEnded(m_drag->last);
    }
    m_drag.reset();
}

void Interaction::pointerMoved(const LayoutTree& tree, std::optional<Point> point) {
    if (m_drag && point) {
        const double distance = std::hypot(point->x - m_drag->start.x, point->y - m_drag->start.y);
        if (m_drag->active || distance >= m_drag->minimumDistance) {
            m_drag->active = true;
            m_state->pressed.reset();
            m_drag->last = dragValue(tree, *point);
            if (m_drag->onChanged) {
                m_drag->onChanged(m_drag->last);
            }
        }
    }
    std::map<std::uint64_t, std::function<void(bool)>> current;
    if (point) {
        for (const ElementRef& target : tree.hoverTargets(*point)) {
            current[target.element()->identity] = dynamic_cast<const HoverNode&>(*target.element()->node).action();
        }
    }
    const auto previous = std::move(m_hoverHandlers);
    m_hoverHandlers = current;
    m_state->hovered.clear();
    for (const auto& [identity, handler] : current) {
        m_state->hovered.insert(identity);
    }
    for (const auto& [identity, handler] : previous) {
        if (!current.contains(identity) && handler) {
            handler(false);
        }
    }
    for (const auto& [identity, handler] : current) {
        if (!previous.contains(identity) && handler) {
            handler(true);
        }
    }
}

void Interaction::pointerPressed(const LayoutTree& tree, Point point) {
    const ElementRef button = tree.actionTarget(point, 1);
    m_state->pressed = button ? std::optional(button.element()->identity) : std::nullopt;
    m_drag.reset();
    if (const ElementRef target = tree.dragTarget(point)) {
        const auto& gesture = dynamic_cast<const DragNode&>(*target.element()->node).gesture();
        m_drag = Drag{target.element()->identity,
                      gesture.onChanged,
                      gesture.onEnded,
                      gesture.minimumDistance,
                      point,
                      target.frame()};
        if (gesture.minimumDistance <= 0) {
            pointerMoved(tree, point);
        }
    }
}

bool Interaction::pointerReleased(const LayoutTree& tree, Point point, int clickCount) {
    if (m_drag && m_drag->active) {
        m_drag->last = dragValue(tree, point);
        endDrag();
        m_state->pressed.reset();
        return true;
    }
    m_drag.reset();
    const std::optional<std::uint64_t> pressed = m_state->pressed;
    m_state->pressed.reset();
    const ElementRef target = tree.actionTarget(point, clickCount);
    if (!target || (pressed && target.element()->identity != *pressed)) {
        return false;
    }
    return tree.perform(target);
}

bool Interaction::scrollWheel(const LayoutTree& tree, Point point, double dx, double dy) {
    const ElementRef target = tree.scrollTarget(point);
    if (!target) {
        return false;
    }
    const Element& element = *target.element();
    const auto& node = dynamic_cast<const ScrollNode&>(*element.node);
    const double extent = node.scrollExtent(element);
    double& offset = m_state->scrollOffsets[element.identity];
    const double before = offset;
    offset = std::clamp(offset + (node.axis() == Axis::vertical ? dy : dx), 0.0, extent);
    return offset != before;
}

void Interaction::pointerCancelled() {
    endDrag();
    m_state->pressed.reset();
}

EnvironmentValues Interaction::environment(EnvironmentValues base) const {
    base.set(interactionKey, std::make_shared<const InteractionState>(*m_state));
    return base;
}

} // namespace platform::ui
