#pragma once

#include "Platform/UI/Drawing/DisplayList.hpp"
#include "Platform/UI/Layout/Element.hpp"
#include "Platform/UI/Layout/LayoutPass.hpp"
#include "Platform/UI/Views/View.hpp"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::ui {

class DisplayListBuilder;

// The nodes that the pointer's walks through a tree stop at; every other node lets them pass.
enum class HitRole { passes, hitTesting, opacity, clip, contentShape, hover };

// A node of a view tree with the framework's two layout calls: sizeThatFits (the child picks
// its size for a proposal) and place (the child is given its rectangle and places its own
// children). Nodes are immutable; everything per layout lives in the Element.
class Node {
public:
    virtual ~Node() = default;

    // Makes the child elements; called once when the element is made.
    virtual void resolve(Element& self, LayoutPass& pass) const;
    virtual Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const = 0;
    virtual void place(Element& self, const Rect& bounds, LayoutPass& pass) const;
    // Distance from the top to the first text baseline at `size`; none for views without text.
    virtual std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const;
    // Emits the drawing commands; by default the children's, in order.
    virtual void draw(const Element& self, DisplayListBuilder& builder) const;

    // Views that stacks splice into their own list (ForEach, If, Group).
    virtual const std::vector<View>* groupChildren() const { return nullptr; }
    virtual bool isEmpty() const { return false; }
    // Spacers take their share of a stack only after the other children have theirs.
    virtual bool isSpacer() const { return false; }
    virtual std::optional<std::uint64_t> explicitIdentity() const { return std::nullopt; }
    virtual double layoutPriority() const { return 0; }
    virtual double zIndex() const { return 0; }
    // The children front to back as painted; by default in order.
    virtual std::vector<const Element*> paintOrder(const Element& self) const;
    // Whether a pointer over this node's frame lands on it (it draws something there).
    virtual bool isHitTarget(const Element&) const { return false; }
    // One call in place of a cast per kind: hovering walks every element at each pointer move.
    virtual HitRole hitRole() const { return HitRole::passes; }
    // The values an animation may move (its frame aside): opacity, scale, colours. draw() uses
    // the element's presentedData in their place while it is set.
    virtual AnimatableData animatableData(const Element&) const { return {}; }
};

// A modifier: one child, passed through unless a subclass changes the proposal or the
// child's rectangle.
class ModifierNode : public Node {
public:
    explicit ModifierNode(View content) : m_content(std::move(content)) {}

    const View& content() const { return m_content; }

    void resolve(Element& self, LayoutPass& pass) const override;
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override;
    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override;
    double layoutPriority() const override { return m_content.node().layoutPriority(); }
    double zIndex() const override { return m_content.node().zIndex(); }
    bool isSpacer() const override { return m_content.node().isSpacer(); }

protected:
    // Where the content goes inside this node's rectangle.
    virtual Rect contentRect(Element& self, const Rect& bounds, LayoutPass& pass) const;

private:
    View m_content;
};

// The frames of an element and everything below it, for sizing offscreen layers.
Rect subtreeBounds(const Element& element);

// Collects the display list of a laid-out tree.
class DisplayListBuilder {
public:
    explicit DisplayListBuilder(const std::vector<DepartingElement>* departing = nullptr) : m_departing(departing) {}

    void drawElement(const Element& element);
    void drawChildren(const Element& element);
    // Notes where the commands of `element` land, for a host that patches them later.
    void recordRangeOf(const Element& element) { m_ranges.emplace(&element, std::nullopt); }
    // The commands drawn for a recorded element, first and past the last; none when it drew
    // nothing.
    std::optional<std::pair<std::size_t, std::size_t>> rangeOf(const Element& element) const;
    void append(const Element& element, DisplayOperation operation) {
        m_list.append(element.identity, std::move(operation));
    }
    DisplayList take() { return std::move(m_list); }

private:
    void drawDeparting(std::uint64_t anchor, bool afterAnchor);

    DisplayList m_list;
    const std::vector<DepartingElement>* m_departing;
    std::vector<bool> m_drawnDeparting;
    std::unordered_map<const Element*, std::optional<std::pair<std::size_t, std::size_t>>> m_ranges;
};

} // namespace platform::ui
