#pragma once

#include "Platform/UI/Views/Node.hpp"

#include <functional>

namespace platform::ui {

// A node whose content is built when it is laid out, from the element it becomes: its
// identity keys what the host keeps for it and its environment carries the host's store.
class DeferredNode final : public Node {
public:
    using Build = std::function<View(const Element& self)>;
    explicit DeferredNode(Build build) : m_build(std::move(build)) {}

    void resolve(Element& self, LayoutPass& pass) const override;
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override;
    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override;

private:
    Build m_build;
};

View deferredView(DeferredNode::Build build);

} // namespace platform::ui
