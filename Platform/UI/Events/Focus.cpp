#include "Platform/UI/Events/Focus.hpp"

#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/Structure.hpp"

namespace platform::ui {

namespace {

constexpr Color ringColor = Color::hex(0x0A84FF, 0.75);
constexpr double ringWidth = 2.5;

template <typename NodeType>
const NodeType* nodeAs(const Element& element) {
    return dynamic_cast<const NodeType*>(element.node.get());
}

bool reachable(const Element& element) {
    if (element.frame.width < 0 || element.frame.height < 0) {
        return false;
    }
    if (const auto* hitTesting = nodeAs<HitTestingNode>(element); hitTesting && !hitTesting->enabled()) {
        return false;
    }
    if (const auto* opacity = nodeAs<OpacityNode>(element); opacity && opacity->amount() <= 0) {
        return false;
    }
    if (const auto* focusable = nodeAs<FocusableNode>(element); focusable && !focusable->enabled()) {
        return false;
    }
    return true;
}

bool isStop(const Element& element) {
    const auto* focusable = nodeAs<FocusableNode>(element);
    return nodeAs<ButtonNode>(element) != nullptr || (focusable && focusable->enabled());
}

// A focusable region is one stop: the controls inside it are not stops of their own.
void collectStops(const Element& element, std::vector<ElementRef>& stops) {
    if (!reachable(element)) {
        return;
    }
    if (isStop(element)) {
        stops.emplace_back(&element);
        return;
    }
    for (const auto& child : element.children) {
        collectStops(*child, stops);
    }
}

void collectBindings(const Element& element, std::vector<FocusBindingRef>& found) {
    if (const auto* binding = nodeAs<FocusBindingNode>(element)) {
        std::vector<ElementRef> stops;
        collectStops(element, stops);
        if (!stops.empty()) {
            found.push_back({element.identity, binding->isFocused(), binding->onChange(), stops.front()});
        }
    }
    for (const auto& child : element.children) {
        collectBindings(*child, found);
    }
}

} // namespace

std::vector<ElementRef> focusOrder(const LayoutTree& tree) {
    std::vector<ElementRef> stops;
    collectStops(*tree.root().element(), stops);
    return stops;
}

std::vector<FocusBindingRef> focusBindings(const LayoutTree& tree) {
    std::vector<FocusBindingRef> found;
    collectBindings(*tree.root().element(), found);
    return found;
}

View withFocusRing(const View& content, bool focused) {
    return content.overlay(If(focused, [] {
        return RoundedRectangle(5)
            .strokeBorder(ringColor, ringWidth)
            .padding(-ringWidth)
            .allowsHitTesting(false)
            .testId("focusRing");
    }));
}

FocusableNode::FocusableNode(View content, bool enabled, FocusInteraction interaction)
    : ModifierNode(std::move(content)), m_enabled(enabled), m_interaction(interaction) {}

void FocusableNode::resolve(Element& self, LayoutPass& pass) const {
    const auto& interaction = (*self.environment)[interactionKey];
    const bool focused = m_enabled && interaction && interaction->focused == self.identity;
    // The ring layer is always there so the content keeps its identity when focus comes and goes.
    pass.addChild(self, m_enabled ? withFocusRing(content(), focused) : content(), 0);
}

View View::focusable(bool enabled, FocusInteraction interaction) const {
    return View(std::make_shared<FocusableNode>(*this, enabled, interaction));
}

View View::focused(bool isFocused, std::function<void(bool)> onChange) const {
    return View(std::make_shared<FocusBindingNode>(*this, isFocused, std::move(onChange)));
}

} // namespace platform::ui
