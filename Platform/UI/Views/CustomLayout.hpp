#pragma once

#include "Platform/UI/Views/View.hpp"

#include <memory>
#include <span>
#include <vector>

namespace platform::ui {

struct Element;
class LayoutPass;

// A child as a custom layout sees it: it can be asked for its size and placed.
class LayoutSubview {
public:
    LayoutSubview(Element& element, LayoutPass& pass) : m_element(&element), m_pass(&pass) {}

    Size sizeThatFits(const Proposal& proposal) const;
    void place(const Rect& rect) const;
    double priority() const;

private:
    Element* m_element;
    LayoutPass* m_pass;
};

// The hook for layouts the stacks cannot express (a flow layout, the first child that fits):
// the same two calls as every node.
class Layout {
public:
    virtual ~Layout() = default;
    virtual Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews,
                              LayoutDirection direction) const = 0;
    // Places every subview inside `bounds`; a subview left unplaced is not drawn.
    virtual void placeSubviews(const Rect& bounds, std::span<const LayoutSubview> subviews,
                               LayoutDirection direction) const = 0;
};

View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children);

} // namespace platform::ui
