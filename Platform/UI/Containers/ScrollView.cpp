#include "Platform/UI/Containers/ScrollView.hpp"

#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double indicatorThickness = 3;
constexpr double indicatorInset = 2;

} // namespace

Proposal ScrollNode::contentProposal(const Proposal& proposal) const {
    Proposal result = proposal;
    result.along(m_axis) = std::nullopt;
    return result;
}

void ScrollNode::resolve(Element& self, LayoutPass& pass) const {
    self.childStackAxis = std::nullopt;
    ModifierNode::resolve(self, pass);
}

Size ScrollNode::sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const {
    const Size content = pass.measure(self.child(0), contentProposal(proposal));
    Size result = proposal.replacingUnspecified(content);
    lengthAlong(result, crossAxis(m_axis)) =
        proposal.along(crossAxis(m_axis)).value_or(along(content, crossAxis(m_axis)));
    return result;
}

double ScrollNode::scrollExtent(const Element& self) const {
    return std::max(0.0, along(self.child(0).frame.size(), m_axis) - along(self.frame.size(), m_axis));
}

void ScrollNode::place(Element& self, const Rect& bounds, LayoutPass& pass) const {
    const Size content = pass.measure(self.child(0), contentProposal(bounds.size()));
    const double extent = std::max(0.0, along(content, m_axis) - along(bounds.size(), m_axis));
    double offset = 0;
    if (const auto& state = (*self.environment)[interactionKey]) {
        if (const auto found = state->scrollOffsets.find(self.identity); found != state->scrollOffsets.end()) {
            offset = std::clamp(found->second, 0.0, extent);
        }
    }
    Rect frame{bounds.x, bounds.y, content.width, content.height};
    if (m_axis == Axis::vertical) {
        frame.y -= offset;
        frame.width = bounds.width;
    } else {
        frame.x -= offset;
        frame.height = bounds.height;
    }
    pass.place(self.child(0), frame);
}

std::optional<Rect> ScrollNode::indicatorRect(const Element& self) const {
    const double visible = along(self.frame.size(), m_axis);
    const double total = along(self.child(0).frame.size(), m_axis);
    if (!m_showsIndicators || total <= visible + 0.5 || total <= 0) {
        return std::nullopt;
    }
    const double offset =
        m_axis == Axis::vertical ? self.frame.y - self.child(0).frame.y : self.frame.x - self.child(0).frame.x;
    const double length = std::max(12.0, visible * visible / total);
    const double start = (visible - length) * (offset / (total - visible));
    return m_axis == Axis::vertical
               ? Rect{self.frame.maxX() - indicatorThickness - indicatorInset, self.frame.y + start, indicatorThickness,
                      length}
               : Rect{self.frame.x + start, self.frame.maxY() - indicatorThickness - indicatorInset, length,
                      indicatorThickness};
}

void ScrollNode::draw(const Element& self, DisplayListBuilder& builder) const {
    // The clip around the scroll view (ScrollView adds it) keeps the content inside.
    builder.drawChildren(self);
    const std::optional<Rect> indicator = indicatorRect(self);
    if (!indicator) {
        return;
    }
    Path path;
    path.addRoundedRect(*indicator, indicatorThickness / 2, CornerStyle::circular);
    builder.append(self, draw::FillPath{std::move(path), Color::white.opacity(0.35)});
}

View ScrollView(View content, Axis axis, bool showsIndicators) {
    return View(std::make_shared<ScrollNode>(std::move(content), axis, showsIndicators)).clipped();
}

} // namespace platform::ui
