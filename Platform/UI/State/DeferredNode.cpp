#include "Platform/UI/State/DeferredNode.hpp"

namespace platform::ui {

void DeferredNode::resolve(Element& self, LayoutPass& pass) const {
    pass.addChild(self, m_build(self), 0);
}

Size DeferredNode::sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const {
    return pass.measure(self.child(0), proposal);
}

void DeferredNode::place(Element& self, const Rect& bounds, LayoutPass& pass) const {
    pass.place(self.child(0), bounds);
}

std::optional<double> DeferredNode::firstBaseline(Element& self, Size size, LayoutPass& pass) const {
    return pass.firstBaseline(self.child(0), size);
}

View deferredView(DeferredNode::Build build) {
    return View(std::make_shared<DeferredNode>(std::move(build)));
}

} // namespace platform::ui
