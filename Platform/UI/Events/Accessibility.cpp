#include "Platform/UI/Events/Accessibility.hpp"

#include "Platform/UI/Events/Focus.hpp"
#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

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

// The help text around the element, else inside it.
std::string helpOf(const Element& element) {
    for (const Element* above = &element; above; above = above->parent) {
        if (const auto* help = nodeAs<HelpNode>(*above)) {
            return help->text();
        }
    }
    const auto* help = firstInside<HelpNode>(element);
    return help ? help->text() : std::string();
}

// A control shows what it is in its own words first: controls that share one help text (every
// "copy this" pill) stay apart by what they show. The help names controls that show no words.
std::string labelOf(const Element& element, const std::string& help) {
    const auto* labelled = firstInside<AccessibilityNode>(
        element, [](const AccessibilityNode& node) { return node.traits().label.has_value(); });
    if (labelled) {
        return *labelled->traits().label;
    }
    if (const auto* text = firstInside<TextNode>(element)) {
        return text->text();
    }
    if (!help.empty()) {
        return help;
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

// Whether `element` or a node inside it is one of `identities`.
bool holdsAny(const Element& element, const std::set<std::uint64_t>& identities) {
    if (identities.contains(element.identity)) {
        return true;
    }
    return std::any_of(element.children.begin(), element.children.end(),
                       [&identities](const auto& child) { return holdsAny(*child, identities); });
}

struct Listing {
    std::set<std::uint64_t> focusStops;
    std::set<std::uint64_t> focused;
    std::vector<AccessibilityElement> found;
};

// The trait as the nearest modifier at or inside `element` gives it.
template <typename Value>
std::optional<Value> traitOf(const Element& element, std::optional<Value> AccessibilityTraits::*trait) {
    const auto* node = firstInside<AccessibilityNode>(
        element, [trait](const AccessibilityNode& candidate) { return (candidate.traits().*trait).has_value(); });
    return node ? node->traits().*trait : std::nullopt;
}

void collect(const Element& element, Listing& listing) {
    if (hidden(element)) {
        return;
    }
    const auto* accessibility = nodeAs<AccessibilityNode>(element);
    if (accessibility || nodeAs<ButtonNode>(element)) {
        std::string help = helpOf(element);
        std::string label = labelOf(element, help);
        if (help == label) {
            help.clear();
        }
        listing.found.push_back({element.identity, roleOf(element), std::move(label), std::move(help),
                                 traitOf(element, &AccessibilityTraits::value).value_or(std::string()),
                                 traitOf(element, &AccessibilityTraits::checked),
                                 traitOf(element, &AccessibilityTraits::adjustment),
                                 holdsAny(element, listing.focusStops), holdsAny(element, listing.focused),
                                 element.frame, ElementRef(&element)});
        return;
    }
    for (const auto& child : element.children) {
        collect(*child, listing);
    }
}

} // namespace

std::vector<AccessibilityElement> accessibilityElements(const LayoutTree& tree) {
    const Element& root = *tree.root().element();
    Listing listing;
    for (const ElementRef& stop : focusOrder(tree)) {
        listing.focusStops.insert(stop.element()->identity);
    }
    if (const auto& interaction = (*root.environment)[interactionKey]; interaction && interaction->focused) {
        listing.focused.insert(*interaction->focused);
    }
    collect(root, listing);
    return std::move(listing.found);
}

bool performDefaultAction(const LayoutTree& tree, const AccessibilityElement& element) {
    return tree.perform(tree.firstActionIn(element.element));
}

std::optional<double> setAccessibilityValue(const AccessibilityElement& element, double value) {
    const auto& adjustment = element.adjustment;
    if (!adjustment || !adjustment->set || std::isnan(value)) {
        return std::nullopt;
    }
    const double lower = std::min(adjustment->minimum, adjustment->maximum);
    const double upper = std::max(adjustment->minimum, adjustment->maximum);
    double set = std::clamp(value, lower, upper);
    if (adjustment->step > 0) {
        set = std::clamp(lower + std::round((set - lower) / adjustment->step) * adjustment->step, lower, upper);
    }
    adjustment->set(set);
    return set;
}

bool stepAdjustable(const Element& control, int direction) {
    std::optional<AccessibilityAdjustment> adjustment = traitOf(control, &AccessibilityTraits::adjustment);
    // The modifiers a control's role and number are given with sit around what takes the focus.
    for (const Element* above = control.parent; !adjustment && above && nodeAs<AccessibilityNode>(*above);
         above = above->parent) {
        adjustment = nodeAs<AccessibilityNode>(*above)->traits().adjustment;
    }
    if (!adjustment) {
        return false;
    }
    const double step =
        adjustment->step > 0 ? adjustment->step : std::abs(adjustment->maximum - adjustment->minimum) / 20;
    AccessibilityElement stepped;
    stepped.adjustment = adjustment;
    return setAccessibilityValue(stepped, adjustment->value + direction * step).has_value();
}

AccessibilityChanges accessibilityChanges(const std::vector<AccessibilityElement>& before,
                                          const std::vector<AccessibilityElement>& after) {
    AccessibilityChanges changes;
    std::map<std::uint64_t, const AccessibilityElement*> earlier;
    std::optional<std::uint64_t> focusedBefore;
    for (const AccessibilityElement& element : before) {
        earlier.emplace(element.identity, &element);
        if (element.focused) {
            focusedBefore = element.identity;
        }
    }
    std::set<std::uint64_t> listedNow;
    for (const AccessibilityElement& now : after) {
        listedNow.insert(now.identity);
        if (now.focused && focusedBefore != now.identity) {
            changes.focusMovedTo = now.identity;
        }
        const auto found = earlier.find(now.identity);
        if (found == earlier.end()) {
            changes.came.push_back(now.identity);
            continue;
        }
        const AccessibilityElement& then = *found->second;
        const auto number = [](const AccessibilityElement& element) {
            return element.adjustment ? std::optional<double>(element.adjustment->value) : std::nullopt;
        };
        if (now.value != then.value || number(now) != number(then)) {
            changes.valueChanged.push_back(now.identity);
        }
        if (now.checked != then.checked) {
            changes.checkedChanged.push_back(now.identity);
        }
        if (now.label != then.label) {
            changes.labelChanged.push_back(now.identity);
        }
    }
    for (const AccessibilityElement& then : before) {
        if (!listedNow.contains(then.identity)) {
            changes.went.push_back(then.identity);
        }
    }
    return changes;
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

View View::accessibilityAdjustment(AccessibilityAdjustment adjustment) const {
    return View(std::make_shared<AccessibilityNode>(*this, AccessibilityTraits{.adjustment = std::move(adjustment)}));
}

} // namespace platform::ui
