#include "Platform/UI/Views/Node.hpp"

#include <algorithm>

namespace platform::ui {

void Node::resolve(Element&, LayoutPass&) const {}

void Node::place(Element&, const Rect&, LayoutPass&) const {}

std::optional<double> Node::firstBaseline(Element&, Size, LayoutPass&) const {
    return std::nullopt;
}

void Node::draw(const Element& self, DisplayListBuilder& builder) const {
    builder.drawChildren(self);
}

std::vector<const Element*> Node::paintOrder(const Element& self) const {
    std::vector<const Element*> order;
    for (const auto& child : self.children) {
        order.push_back(child.get());
    }
    return order;
}

void ModifierNode::resolve(Element& self, LayoutPass& pass) const {
    pass.addChild(self, m_content, 0);
}

Size ModifierNode::sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const {
    return pass.measure(self.child(0), proposal);
}

Rect ModifierNode::contentRect(Element&, const Rect& bounds, LayoutPass&) const {
    return bounds;
}

void ModifierNode::place(Element& self, const Rect& bounds, LayoutPass& pass) const {
    pass.place(self.child(0), contentRect(self, bounds, pass));
}

std::optional<double> ModifierNode::firstBaseline(Element& self, Size size, LayoutPass& pass) const {
    const Rect content = contentRect(self, {0, 0, size.width, size.height}, pass);
    const auto baseline = pass.firstBaseline(self.child(0), content.size());
    if (!baseline) {
        return std::nullopt;
    }
    return content.y + *baseline;
}

void DisplayListBuilder::drawElement(const Element& element) {
    element.node->draw(element, *this);
    // Nodes that draw their children one by one leave these to after their own drawing.
    drawDeparting(element.identity, false);
    drawDeparting(element.identity, true);
}

void DisplayListBuilder::drawChildren(const Element& element) {
    for (const auto& child : element.children) {
        drawElement(*child);
    }
    drawDeparting(element.identity, false);
}

void DisplayListBuilder::drawDeparting(std::uint64_t anchor, bool afterAnchor) {
    if (!m_departing) {
        return;
    }
    m_drawnDeparting.resize(m_departing->size());
    for (std::size_t index = 0; index < m_departing->size(); ++index) {
        const DepartingElement& departing = (*m_departing)[index];
        if (departing.anchor == anchor && departing.afterAnchor == afterAnchor && !m_drawnDeparting[index]) {
            m_drawnDeparting[index] = true;
            drawElement(*departing.element);
        }
    }
}

} // namespace platform::ui
