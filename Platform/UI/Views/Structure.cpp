#include "Platform/UI/Views/Structure.hpp"

#include "Platform/UI/Views/Node.hpp"
#include "Platform/UI/Views/Stacks.hpp"

namespace platform::ui {

namespace {

class GroupNode final : public Node {
public:
    explicit GroupNode(std::vector<View> children) : m_children(std::move(children)), m_layered(ZStack(m_children)) {}

    const std::vector<View>* groupChildren() const override { return &m_children; }

    void resolve(Element& self, LayoutPass& pass) const override { pass.addChild(self, m_layered, 0); }
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override {
        return pass.measure(self.child(0), proposal);
    }
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override {
        pass.place(self.child(0), bounds);
    }
    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override {
        return pass.firstBaseline(self.child(0), size);
    }

private:
    std::vector<View> m_children;
    View m_layered;
};

} // namespace

View Group(std::vector<View> children) {
    return View(std::make_shared<GroupNode>(std::move(children)));
}

} // namespace platform::ui
