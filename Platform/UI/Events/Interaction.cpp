#include "Platform/UI/Events/Interaction.hpp"

#include "Platform/UI/Events/Accessibility.hpp"
#include "Platform/UI/Events/Focus.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

const EnvironmentKey<std::shared_ptr<const InteractionState>> interactionKey{nullptr};

namespace {

// A thin indicator is easier to catch with some room around it.
constexpr double indicatorGrabMargin = 3;

// Not left out by a layout above it (such a view is neither drawn nor hit).
bool isPlaced(ElementRef element) {
    for (; element; element = element.parent()) {
        if (element.frame().width < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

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

bool Interaction::pointerMoved(const LayoutTree& tree, std::optional<Point> point) {
    bool changed = false;
    if (m_indicatorDrag && point) {
        const double coordinate = m_indicatorDrag->axis == Axis::vertical ? point->y : point->x;
        const double offset =
            std::clamp(m_indicatorDrag->startOffset +
                           (coordinate - m_indicatorDrag->startCoordinate) * m_indicatorDrag->offsetPerPoint,
                       0.0, m_indicatorDrag->extent);
        const auto [stored, added] = m_state->scrollOffsets.try_emplace(m_indicatorDrag->identity, offset);
        changed = added || stored->second != offset;
        stored->second = offset;
    }
    if (m_drag && point) {
        const double distance = std::hypot(point->x - m_drag->start.x, point->y - m_drag->start.y);
        if (m_drag->active || distance >= m_drag->minimumDistance) {
            m_drag->active = true;
            changed = changed || m_state->pressed.has_value();
            m_state->pressed.reset();
            m_drag->last = dragValue(tree, *point);
            if (m_drag->onChanged) {
                m_drag->onChanged(m_drag->last);
            }
        }
    }
    return updateHovers(tree, point) || changed;
}

bool Interaction::updateHovers(const LayoutTree& tree, std::optional<Point> point) {
    HoverHandlers current;
    if (point) {
        for (const ElementRef& target : tree.hoverTargets(*point)) {
            current.emplace_back(target.element()->identity, target.element()->node);
        }
    }
    std::ranges::sort(current, {}, &HoverHandlers::value_type::first);
    const auto repeated = std::ranges::unique(current, {}, &HoverHandlers::value_type::first);
    current.erase(repeated.begin(), repeated.end());
    const auto identity = &HoverHandlers::value_type::first;
    const auto previous = std::exchange(m_hoverHandlers, std::move(current));
    // Most moves stay over the same views: nobody is told and nothing is drawn again.
    if (std::ranges::equal(previous, m_hoverHandlers, {}, identity, identity)) {
        return false;
    }
    m_state->hovered.clear();
    for (const auto& [hovered, node] : m_hoverHandlers) {
        m_state->hovered.insert(hovered);
    }
    const auto tell = [](const std::shared_ptr<const Node>& node, bool inside) {
        if (const auto& action = static_cast<const HoverNode&>(*node).action()) {
            action(inside);
        }
    };
    for (const auto& [left, node] : previous) {
        if (!m_state->hovered.contains(left)) {
            tell(node, false);
        }
    }
    for (const auto& [entered, node] : m_hoverHandlers) {
        if (std::ranges::find(previous, entered, identity) == previous.end()) {
            tell(node, true);
        }
    }
    return true;
}

void Interaction::pointerPressed(const LayoutTree& tree, Point point) {
    m_drag.reset();
    m_state->pressed.reset();
    if (startIndicatorDrag(tree, point)) {
        return;
    }
    for (const Element* element = tree.hitTest(point).element(); element; element = element->parent) {
        if (const auto* focusable = dynamic_cast<const FocusableNode*>(element->node.get())) {
            if (focusable->focusesOnClick()) {
                moveFocus(tree, element->identity);
            }
            break;
        }
    }
    const ElementRef button = tree.actionTarget(point, 1);
    m_state->pressed = button ? std::optional(button.element()->identity) : std::nullopt;
    m_pressedFrame = button ? button.frame() : Rect{};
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
    if (m_indicatorDrag) {
        m_indicatorDrag.reset();
        return false;
    }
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
    if (clickCount > 1) {
        if (!target || (pressed && target.element()->identity != *pressed)) {
            return false;
        }
        return tree.perform(target);
    }
    if (!pressed) {
        return false;
    }
    if (target && target.element()->identity == *pressed) {
        return tree.perform(target);
    }
    // A rebuild since the press may have moved the pressed control from under a pointer that
    // stayed where it pressed: the click is still the pressed control's.
    const ElementRef moved = tree.findIdentity(*pressed);
    if (!moved || !m_pressedFrame.contains(point) || !isPlaced(moved)) {
        return false;
    }
    return tree.perform(moved);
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
    m_indicatorDrag.reset();
    endDrag();
    m_state->pressed.reset();
}

bool Interaction::startIndicatorDrag(const LayoutTree& tree, Point point) {
    const ElementRef target = tree.scrollTarget(point);
    if (!target) {
        return false;
    }
    const Element& element = *target.element();
    const auto& node = dynamic_cast<const ScrollNode&>(*element.node);
    const std::optional<Rect> indicator = node.indicatorRect(element);
    if (!indicator || !indicator->insetBy(-indicatorGrabMargin, -indicatorGrabMargin).contains(point)) {
        return false;
    }
    const Axis axis = node.axis();
    const double visible = along(element.frame.size(), axis);
    const double track = visible - along(indicator->size(), axis);
    const double extent = node.scrollExtent(element);
    const auto offset = m_state->scrollOffsets.find(element.identity);
    m_indicatorDrag = IndicatorDrag{element.identity,
                                    axis,
                                    axis == Axis::vertical ? point.y : point.x,
                                    offset == m_state->scrollOffsets.end() ? 0 : offset->second,
                                    track > 0 ? extent / track : 0,
                                    extent};
    return true;
}

void Interaction::moveFocus(const LayoutTree& tree, std::optional<std::uint64_t> identity) {
    m_state->focused = identity;
    for (const FocusBindingRef& binding : focusBindings(tree)) {
        const bool focused = identity && binding.target.element()->identity == *identity;
        m_focusBindings[binding.identity] = focused;
        if (binding.isFocused != focused && binding.onChange) {
            binding.onChange(focused);
        }
    }
}

bool Interaction::adoptFocus(const LayoutTree& tree) {
    std::optional<std::uint64_t> target = m_state->focused;
    std::map<std::uint64_t, bool> said;
    for (const FocusBindingRef& binding : focusBindings(tree)) {
        const auto previous = m_focusBindings.find(binding.identity);
        const bool before = previous != m_focusBindings.end() && previous->second;
        const std::uint64_t control = binding.target.element()->identity;
        if (binding.isFocused && !before) {
            target = control;
        } else if (!binding.isFocused && before && target == control) {
            target.reset();
        }
        said[binding.identity] = binding.isFocused;
    }
    m_focusBindings = std::move(said);
    if (target) {
        const auto stops = focusOrder(tree);
        const bool present = std::any_of(stops.begin(), stops.end(),
                                         [&](const ElementRef& stop) { return stop.element()->identity == *target; });
        if (!present) {
            target.reset();
        }
    }
    if (target == m_state->focused) {
        return false;
    }
    moveFocus(tree, target);
    return true;
}

bool Interaction::keyPressed(const LayoutTree& tree, const KeyPress& press) {
    if (press.control || press.alt) {
        return false;
    }
    const std::vector<ElementRef> stops = focusOrder(tree);
    const auto focused = std::find_if(stops.begin(), stops.end(), [&](const ElementRef& stop) {
        return m_state->focused == stop.element()->identity;
    });
    if (press.key == "tab") {
        if (stops.empty()) {
            return false;
        }
        const auto count = static_cast<std::ptrdiff_t>(stops.size());
        std::ptrdiff_t next = press.shift ? count - 1 : 0;
        if (focused != stops.end()) {
            next = ((focused - stops.begin()) + (press.shift ? -1 : 1) + count) % count;
        }
        moveFocus(tree, stops[static_cast<std::size_t>(next)].element()->identity);
        return true;
    }
    if (press.key == "space" && !press.shift && focused != stops.end()) {
        return tree.perform(tree.firstActionIn(*focused));
    }
    const int step = press.key == "right" || press.key == "up"    ? 1
                     : press.key == "left" || press.key == "down" ? -1
                                                                  : 0;
    if (step != 0 && focused != stops.end()) {
        return stepAdjustable(*focused->element(), step);
    }
    return false;
}

EnvironmentValues Interaction::environment(EnvironmentValues base) const {
    base.set(interactionKey, std::make_shared<const InteractionState>(*m_state));
    return base;
}

} // namespace platform::ui
