#include "Platform/UI/Layout/LayoutPass.hpp"

#include "Platform/UI/Views/Node.hpp"

namespace platform::ui {

std::uint64_t combineIdentity(std::uint64_t parent, std::uint64_t position) {
    // 64-bit mix (splitmix64 finaliser) so sibling positions spread over the whole range.
    std::uint64_t value = parent ^ (position + 0x9E3779B97F4A7C15ULL + (parent << 6) + (parent >> 2));
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

std::unique_ptr<Element> LayoutPass::makeElement(const View& view, Element* parent, std::uint64_t identity,
                                                 std::shared_ptr<const EnvironmentValues> environment) {
    auto element = std::make_unique<Element>();
    element->node = view.nodePointer();
    element->environment = std::move(environment);
    element->parent = parent;
    element->identity = identity;
    element->stackAxis = parent ? parent->childStackAxis : std::nullopt;
    element->childStackAxis = element->stackAxis;
    element->node->resolve(*element, *this);
    return element;
}

Element& LayoutPass::addChild(Element& parent, const View& view, std::uint64_t position) {
    const auto explicitIdentity = view.node().explicitIdentity();
    const std::uint64_t identity =
        combineIdentity(parent.identity, explicitIdentity ? *explicitIdentity ^ 0xA5A5A5A5ULL : position);
    parent.children.push_back(makeElement(view, &parent, identity, parent.environment));
    return *parent.children.back();
}

void LayoutPass::addFlattenedChildren(Element& parent, const std::vector<View>& views, std::uint64_t seed) {
    std::uint64_t position = 0;
    for (const View& view : views) {
        const std::uint64_t key = seed == 0 ? position : combineIdentity(seed, position);
        if (const auto* group = view.node().groupChildren()) {
            addFlattenedChildren(parent, *group, combineIdentity(key, 0x6772));
        } else if (!view.isEmpty()) {
            addChild(parent, view, key);
        }
        ++position;
    }
}

Size LayoutPass::measure(Element& element, const Proposal& proposal) {
    for (const auto& cached : element.sizeCache) {
        if (cached.proposal == proposal) {
            return cached.size;
        }
    }
    const Size size = element.node->sizeThatFits(element, proposal, *this);
    element.sizeCache.push_back({proposal, size});
    return size;
}

void LayoutPass::place(Element& element, const Rect& bounds) {
    element.frame = bounds;
    element.node->place(element, bounds, *this);
}

std::optional<double> LayoutPass::firstBaseline(Element& element, Size size) {
    return element.node->firstBaseline(element, size, *this);
}

} // namespace platform::ui
