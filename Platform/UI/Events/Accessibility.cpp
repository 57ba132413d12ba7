#include "Platform/UI/Events/Accessibility.hpp"

#include "Platform/UI/Views/Nodes.hpp"

#include <functional>

namespace platform::ui {

namespace {

template <typename NodeType>
const NodeType* nodeAs(const Element& element) {
    return dynamic_cast<const NodeType*>(element.node.get());
}

bool hidden(const Element& element) {
    if (element.frame.width < 0 || element.frame.height < 0) {
        return true;
    }
    const auto* opacity = nodeAs<OpacityNode>(element);
    return opacity && opacity->amount() <= 0;
}

// The first node of the type at or below `element` that `accepts`.
template <typename NodeType>
const NodeType* firstInside(const Element& element, const std::function<bool(const NodeType&)>& accepts = {}) {
    if (const auto* node = nodeAs<NodeType>(element); node && (!accepts || accepts(*node))) {
        return node;
    }
    for (const auto& child : element.children) {
        if (const auto* found = firstInside<NodeType>(*child, accepts)) {
            return found;
        }
    }
    return nullptr;
}

std::string labelOf(const Element& element) {
    const auto* labelled = firstInside<AccessibilityNode>(
        element, [](const AccessibilityNode& node) { return node.traits().label.has_value(); });
    if (labelled) {
        return *labelled->traits().label;
    }
    for (const Element* above = &element; above; above = above->parent) {
        if (const auto* help = nodeAs<HelpNode>(*above)) {
            return help->text();
        }
    }
    if (const auto* help = firstInside<HelpNode>(element)) {
        return help->text();
    }
    if (const auto* text = firstInside<TextNode>(element)) {
        return text->text();
    }
    if (const auto* symbol = firstInside<SymbolNode>(element)) {
        return symbol->name();
    }
    return {};
}

AccessibilityRole roleOf(const Element& element) {
    const auto* given = firstInside<AccessibilityNode>(
        element, [](const AccessibilityNode& node) { return node.traits().role.has_value(); });
    if (given) {
        return *given->traits().role;
    }
    return firstInside<ButtonNode>(element) ? AccessibilityRole::button : AccessibilityRole::staticText;
}

void collect(const Element& element, std::vector<AccessibilityElement>& found) {
    if (hidden(element)) {
        return;
    }
    const auto* accessibility = nodeAs<AccessibilityNode>(element);
    if (accessibility || nodeAs<ButtonNode>(element)) {
        const auto* valued = firstInside<AccessibilityNode>(
            element, [](const AccessibilityNode& node) { return node.traits().value.has_value(); });
        const auto* checkable = firstInside<AccessibilityNode>(
            element, [](const AccessibilityNode& node) { return node.traits().checked.has_value(); });
        found.push_back({element.identity, roleOf(element), labelOf(element),
                         valued ? *valued->traits().value : std::string(),
                         checkable ? checkable->traits().checked : std::nullopt, element.frame, ElementRef(&element)});
        return;
    }
    for (const auto& child : element.children) {
        collect(*child, found);
    }
}

} // namespace

std::vector<AccessibilityElement> accessibilityElements(const LayoutTree& tree) {
    std::vector<AccessibilityElement> found;
    collect(*tree.root().element(), found);
    return found;
}

bool performDefaultAction(const LayoutTree& tree, const AccessibilityElement& element) {
    return tree.perform(tree.firstActionIn(element.element));
}

View View::accessibilityLabel(std::string label) const {
    return View(std::make_shared<AccessibilityNode>(*this, AccessibilityTraits{.label = std::move(label)}));
}

View View::accessibilityRole(AccessibilityRole role) const {
    return View(std::make_shared<AccessibilityNode>(*this, AccessibilityTraits{.role = role}));
}

View View::accessibilityValue(std::string value) const {
    return View(std::make_shared<AccessibilityNode>(*this, AccessibilityTraits{.value = std::move(value)}));
}

View View::accessibilityChecked(bool checked) const {
    return View(std::make_shared<AccessibilityNode>(*this, AccessibilityTraits{.checked = checked}));
}

} // namespace platform::ui
