#pragma once

#include "Platform/UI/Drawing/DisplayList.hpp"
#include "Platform/UI/Layout/Element.hpp"
#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform::ui {

class TextSystem;

// A handle on one laid-out node, for tests and hit testing. Empty when a query found nothing.
class ElementRef {
public:
    ElementRef() = default;
    explicit ElementRef(const Element* element) : m_element(element) {}

    explicit operator bool() const { return m_element != nullptr; }
    const Element* element() const { return m_element; }

    Rect frame() const;
    const EnvironmentValues& environment() const;
    std::vector<ElementRef> children() const;
    ElementRef parent() const;

    // The first text, symbol, fill or stroke in this node's subtree.
    std::optional<std::string> text() const;
    std::optional<std::string> symbolName() const;
    const TextLayout* textLayout() const;
    // The font a text was drawn with (after any scaling down), else the environment's.
    Font font() const;
    std::optional<Color> foregroundColor() const;
    std::optional<ShapeStyle> fill() const;
    std::optional<StrokeStyle> stroke() const;
    std::optional<ShapeStyle> strokeColor() const;
    // The product of the opacities above and at this node.
    double opacity() const;

private:
    const Element* m_element = nullptr;
};

class LayoutTree {
public:
    LayoutTree(std::unique_ptr<Element> root, Size size) : m_root(std::move(root)), m_size(size) {}

    Size size() const { return m_size; }
    // Lays the same elements out again at `size`. A node answers a proposal with the same size
    // until it is built again, so what was measured holds and only new proposals are measured.
    void resize(Size size, const TextSystem& textSystem);
    ElementRef root() const { return ElementRef(m_root.get()); }
    // For the host's animations, which present values in place and take removed views out.
    Element& rootElement() { return *m_root; }
    // Removed views still drawing (owned by the host's animator).
    void setDeparting(std::vector<DepartingElement> departing) { m_departing = std::move(departing); }
    const std::vector<DepartingElement>& departing() const { return m_departing; }

    ElementRef findText(std::string_view text) const;
    ElementRef findSymbol(std::string_view name) const;
    ElementRef find(const TestId& id) const;
    ElementRef findFirst(const std::function<bool(const Element&)>& matches) const;
    std::vector<ElementRef> findAll(const std::function<bool(const Element&)>& matches) const;
    // Every text in painting order.
    std::vector<std::string> texts() const;

    DisplayList displayList() const;

    // The front-most node that takes the pointer at `point` (respecting clips, content shapes
    // and allowsHitTesting), or nothing.
    ElementRef hitTest(Point point) const;
    // The button or tap handler (for `count` clicks) that a click at `point` reaches.
    ElementRef actionTarget(Point point, int count = 1) const;
    // The first button or single-click tap handler at or inside `element` (a focused control).
    ElementRef firstActionIn(const ElementRef& element) const;
    // Runs the action of a button or tap handler found by actionTarget.
    bool perform(const ElementRef& target) const;
    // Clicks at `point`: runs what actionTarget finds; returns whether anything ran.
    bool tap(Point point, int count = 1) const;
    // The drag handler a press at `point` starts, if any.
    ElementRef dragTarget(Point point) const;
    ElementRef findIdentity(std::uint64_t identity) const;
    // The innermost scroll view under `point`.
    ElementRef scrollTarget(Point point) const;
    // Runs the front-most shortcut matching the key (Control stands for Command); returns whether one ran.
    bool keyPressed(const KeyPress& press) const;
    // Every hover handler whose region holds `point`.
    std::vector<ElementRef> hoverTargets(Point point) const;
    // The help text of the innermost node with help under `point`.
    std::optional<std::string> helpAt(Point point) const;
    // A rectangle around `point` in which the pointer reaches the same hover handlers and
    // meets no help, no time-driven view and none of `avoided`: moves inside it change nothing
    // the tree shows. None over any of those, or outside the tree.
    std::optional<Rect> hoverCell(Point point, const std::vector<Rect>& avoided = {}) const;

private:
    std::unique_ptr<Element> m_root;
    Size m_size;
    std::vector<DepartingElement> m_departing;
    // The elements whose subtree holds a hover handler or a time-driven view: the only ones a
    // hover walk enters. Taken at the first walk after a layout; animations move frames, not
    // the structure.
    mutable std::optional<std::unordered_set<const Element*>> m_hoverReach;
};

// Lays the view out at `size`: proposed that size and centred in it.
LayoutTree layout(const View& view, Size size, const TextSystem& textSystem, const EnvironmentValues& environment = {});
// The same with the system's text measurement (Qt, the system font).
LayoutTree layout(const View& view, Size size, const EnvironmentValues& environment = {});

} // namespace platform::ui
