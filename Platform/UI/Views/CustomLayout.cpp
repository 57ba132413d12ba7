#include "Platform/UI/Views/CustomLayout.hpp"

#include "Platform/UI/Views/Node.hpp"

namespace platform::ui {

namespace {

// Frames of unplaced subviews stay empty, and empty frames are not drawn.
constexpr Rect unplaced{0, 0, -1, -1};

class CustomLayoutNode final : public Node {
public:
    CustomLayoutNode(std::shared_ptr<const Layout> layout, std::vector<View> children)
        : m_layout(std::move(layout)), m_children(std::move(children)) {}

    void resolve(Element& self, LayoutPass& pass) const override {
        self.childStackAxis = std::nullopt;
        pass.addFlattenedChildren(self, m_children);
    }
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override {
        const auto subviews = subviewsOf(self, pass);
        return m_layout->sizeThatFits(proposal, subviews, self.environment->layoutDirection);
    }
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override {
        for (const auto& child : self.children) {
            child->frame = unplaced;
        }
        const auto subviews = subviewsOf(self, pass);
        m_layout->placeSubviews(bounds, subviews, self.environment->layoutDirection);
    }
    void draw(const Element& self, DisplayListBuilder& builder) const override {
        for (const auto& child : self.children) {
            if (child->frame != unplaced) {
                builder.drawElement(*child);
            }
        }
    }

private:
    static std::vector<LayoutSubview> subviewsOf(Element& self, LayoutPass& pass) {
        std::vector<LayoutSubview> subviews;
        subviews.reserve(self.children.size());
        for (const auto& child : self.children) {
            subviews.emplace_back(*child, pass);
        }
        return subviews;
    }

    std::shared_ptr<const Layout> m_layout;
    std::vector<View> m_children;
};

} // namespace

Size LayoutSubview::sizeThatFits(const Proposal& proposal) const {
    return m_pass->measure(*m_element, proposal);
}
void LayoutSubview::place(const Rect& rect) const {
    m_pass->place(*m_element, rect);
}
double LayoutSubview::priority() const {
    return m_element->node->layoutPriority();
}

View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children) {
    return View(std::make_shared<CustomLayoutNode>(std::move(layout), std::move(children)));
}

} // namespace platform::ui
