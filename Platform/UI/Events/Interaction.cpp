#include "Platform/UI/Events/Interaction.hpp"

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/Nodes.hpp"

namespace platform::ui {

const EnvironmentKey<std::shared_ptr<const InteractionState>> interactionKey{nullptr};

void Interaction::pointerMoved(const LayoutTree& tree, std::optional<Point> point) {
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
}

bool Interaction::pointerReleased(const LayoutTree& tree, Point point, int clickCount) {
    const std::optional<std::uint64_t> pressed = m_state->pressed;
    m_state->pressed.reset();
    const ElementRef target = tree.actionTarget(point, clickCount);
    if (!target || (pressed && target.element()->identity != *pressed)) {
        return false;
    }
    return tree.perform(target);
}

void Interaction::pointerCancelled() {
    m_state->pressed.reset();
}

EnvironmentValues Interaction::environment(EnvironmentValues base) const {
    base.set(interactionKey, std::make_shared<const InteractionState>(*m_state));
    return base;
}

} // namespace platform::ui
