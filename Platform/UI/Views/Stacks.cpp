#include "Platform/UI/Views/Stacks.hpp"

#include "Platform/UI/Views/Node.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform::ui {

namespace {

class StackNode final : public Node {
public:
    StackNode(Axis axis, HAlign horizontal, VAlign vertical, double spacing, std::vector<View> children)
        : m_axis(axis), m_horizontal(horizontal), m_vertical(vertical), m_spacing(spacing),
          m_children(std::move(children)) {}

    void resolve(Element& self, LayoutPass& pass) const override {
        self.childStackAxis = m_axis;
        pass.addFlattenedChildren(self, m_children);
    }

    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override {
        const std::vector<Size> sizes = distribute(self, proposal, pass);
        Size result;
        for (const Size& size : sizes) {
            lengthAlong(result, m_axis) += along(size, m_axis);
        }
        lengthAlong(result, m_axis) += totalSpacing(sizes.size());
        lengthAlong(result, crossAxis(m_axis)) = crossExtent(self, sizes, pass);
        return result;
    }

    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override {
        const std::vector<Size> sizes = distribute(self, bounds.size(), pass);
        const LayoutDirection direction = self.environment->layoutDirection;
        if (m_axis == Axis::horizontal) {
            const auto baselines =
                m_vertical == VAlign::firstTextBaseline ? baselinesOf(self, sizes, pass) : std::vector<double>{};
            const double maxBaseline = baselines.empty() ? 0 : *std::max_element(baselines.begin(), baselines.end());
            const double crossHeight = crossExtent(self, sizes, pass);
            const double top = bounds.y + (bounds.height - crossHeight) / 2;
            double x = direction == LayoutDirection::leftToRight ? bounds.minX() : bounds.maxX();
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const Size size = sizes[i];
                double y = bounds.y + (bounds.height - size.height) * verticalFraction(m_vertical);
                if (!baselines.empty()) {
                    y = top + maxBaseline - baselines[i];
                }
                if (direction == LayoutDirection::leftToRight) {
                    pass.place(self.child(i), {x, y, size.width, size.height});
                    x += size.width + m_spacing;
                } else {
                    x -= size.width;
                    pass.place(self.child(i), {x, y, size.width, size.height});
                    x -= m_spacing;
                }
            }
        } else {
            double y = bounds.y;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const Size size = sizes[i];
                const double x = bounds.x + (bounds.width - size.width) * horizontalFraction(m_horizontal, direction);
                pass.place(self.child(i), {x, y, size.width, size.height});
                y += size.height + m_spacing;
            }
        }
    }

    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override {
        if (self.children.empty()) {
            return std::nullopt;
        }
        const std::vector<Size> sizes = distribute(self, size, pass);
        if (m_axis == Axis::vertical) {
            return pass.firstBaseline(self.child(0), sizes[0]);
        }
        if (m_vertical == VAlign::firstTextBaseline) {
            const auto baselines = baselinesOf(self, sizes, pass);
            return (size.height - crossExtent(self, sizes, pass)) / 2 +
                   *std::max_element(baselines.begin(), baselines.end());
        }
        const auto baseline = pass.firstBaseline(self.child(0), sizes[0]);
        if (!baseline) {
            return std::nullopt;
        }
        return (size.height - sizes[0].height) * verticalFraction(m_vertical) + *baseline;
    }

private:
    double totalSpacing(std::size_t count) const { return count > 1 ? m_spacing * static_cast<double>(count - 1) : 0; }

    // Each child's baseline, or its bottom edge when it has no text.
    std::vector<double> baselinesOf(Element& self, const std::vector<Size>& sizes, LayoutPass& pass) const {
        std::vector<double> baselines;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            baselines.push_back(pass.firstBaseline(self.child(i), sizes[i]).value_or(sizes[i].height));
        }
        return baselines;
    }

    double crossExtent(Element& self, const std::vector<Size>& sizes, LayoutPass& pass) const {
        if (m_axis == Axis::horizontal && m_vertical == VAlign::firstTextBaseline && !sizes.empty()) {
            const auto baselines = baselinesOf(self, sizes, pass);
            double ascent = 0;
            double descent = 0;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                ascent = std::max(ascent, baselines[i]);
                descent = std::max(descent, sizes[i].height - baselines[i]);
            }
            return ascent + descent;
        }
        double extent = 0;
        for (const Size& size : sizes) {
            extent = std::max(extent, along(size, crossAxis(m_axis)));
        }
        return extent;
    }

    // The sizes the children take for this proposal. Children are offered an equal share of
    // what is left, highest layout priority first and, within a priority, least flexible first,
    // so fixed views keep their size and flexible ones share the rest.
    std::vector<Size> distribute(Element& self, const Proposal& proposal, LayoutPass& pass) const {
        const std::size_t count = self.children.size();
        std::vector<Size> sizes(count);
        const std::optional<double> cross = proposal.along(crossAxis(m_axis));
        const auto childProposal = [&](std::optional<double> length) {
            Proposal result;
            result.along(m_axis) = length;
            result.along(crossAxis(m_axis)) = cross;
            return result;
        };
        const std::optional<double> offered = proposal.along(m_axis);
        if (!offered) {
            for (std::size_t i = 0; i < count; ++i) {
                sizes[i] = pass.measure(self.child(i), childProposal(std::nullopt));
            }
            return sizes;
        }

        std::vector<double> minimum(count);
        std::vector<double> flexibility(count);
        std::vector<double> priority(count);
        for (std::size_t i = 0; i < count; ++i) {
            minimum[i] = along(pass.measure(self.child(i), childProposal(0.0)), m_axis);
            const double maximum = along(pass.measure(self.child(i), childProposal(infinity)), m_axis);
            flexibility[i] = maximum - minimum[i];
            priority[i] = self.child(i).node->layoutPriority();
        }
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), 0);
        std::vector<bool> spacer(count);
        for (std::size_t i = 0; i < count; ++i) {
            spacer[i] = self.child(i).node->isSpacer();
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
            if (priority[left] != priority[right]) {
                return priority[left] > priority[right];
            }
            if (spacer[left] != spacer[right]) {
                return !spacer[left];
            }
            return flexibility[left] < flexibility[right];
        });

        double remaining = *offered - totalSpacing(count);
        std::size_t index = 0;
        while (index < count) {
            const double groupPriority = priority[order[index]];
            std::size_t groupEnd = index;
            while (groupEnd < count && priority[order[groupEnd]] == groupPriority) {
                ++groupEnd;
            }
            // Lower priorities keep at least their minimum sizes.
            double reserved = 0;
            for (std::size_t later = groupEnd; later < count; ++later) {
                reserved += minimum[order[later]];
            }
            double available = remaining - reserved;
            for (std::size_t position = index; position < groupEnd; ++position) {
                const std::size_t child = order[position];
                // Others share what the group's spacers leave at their minimum lengths.
                double spacerReserve = 0;
                std::size_t sharing = 0;
                for (std::size_t later = position; later < groupEnd; ++later) {
                    if (spacer[order[later]] && !spacer[child]) {
                        spacerReserve += minimum[order[later]];
                    } else {
                        ++sharing;
                    }
                }
                const double share = std::max(0.0, (available - spacerReserve) / static_cast<double>(sharing));
                sizes[child] = pass.measure(self.child(child), childProposal(share));
                available -= along(sizes[child], m_axis);
                remaining -= along(sizes[child], m_axis);
            }
            index = groupEnd;
        }
        return sizes;
    }

    Axis m_axis;
    HAlign m_horizontal;
    VAlign m_vertical;
    double m_spacing;
    std::vector<View> m_children;
};

class ZStackNode final : public Node {
public:
    ZStackNode(Alignment alignment, std::vector<View> children)
        : m_alignment(alignment), m_children(std::move(children)) {}

    void resolve(Element& self, LayoutPass& pass) const override {
        self.childStackAxis = std::nullopt;
        pass.addFlattenedChildren(self, m_children);
    }

    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override {
        Size result;
        for (const auto& child : self.children) {
            const Size size = pass.measure(*child, proposal);
            result.width = std::max(result.width, size.width);
            result.height = std::max(result.height, size.height);
        }
        return result;
    }

    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override {
        const LayoutDirection direction = self.environment->layoutDirection;
        for (const auto& child : self.children) {
            const Size size = pass.measure(*child, bounds.size());
            pass.place(*child,
                       {bounds.x + (bounds.width - size.width) * horizontalFraction(m_alignment.horizontal, direction),
                        bounds.y + (bounds.height - size.height) * verticalFraction(m_alignment.vertical), size.width,
                        size.height});
        }
    }

    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override {
        if (self.children.empty()) {
            return std::nullopt;
        }
        const Size child = pass.measure(self.child(0), size);
        const auto baseline = pass.firstBaseline(self.child(0), child);
        if (!baseline) {
            return std::nullopt;
        }
        return (size.height - child.height) * verticalFraction(m_alignment.vertical) + *baseline;
    }

    std::vector<const Element*> paintOrder(const Element& self) const override {
        std::vector<const Element*> ordered = Node::paintOrder(self);
        std::stable_sort(ordered.begin(), ordered.end(), [](const Element* left, const Element* right) {
            return left->node->zIndex() < right->node->zIndex();
        });
        return ordered;
    }

    void draw(const Element& self, DisplayListBuilder& builder) const override {
        for (const Element* child : paintOrder(self)) {
            builder.drawElement(*child);
        }
    }

private:
    Alignment m_alignment;
    std::vector<View> m_children;
};

constexpr double defaultSpacing = 8;

View stack(Axis axis, HAlign horizontal, VAlign vertical, double spacing, std::vector<View> children) {
    return View(std::make_shared<StackNode>(axis, horizontal, vertical, spacing, std::move(children)));
}

} // namespace

View VStack(std::vector<View> children) {
    return VStack(HAlign::center, Spacing{defaultSpacing}, std::move(children));
}
View VStack(Spacing spacing, std::vector<View> children) {
    return VStack(HAlign::center, spacing, std::move(children));
}
View VStack(HAlign alignment, std::vector<View> children) {
    return VStack(alignment, Spacing{defaultSpacing}, std::move(children));
}
View VStack(HAlign alignment, Spacing spacing, std::vector<View> children) {
    return stack(Axis::vertical, alignment, VAlign::center, spacing.value, std::move(children));
}

View HStack(std::vector<View> children) {
    return HStack(VAlign::center, Spacing{defaultSpacing}, std::move(children));
}
View HStack(Spacing spacing, std::vector<View> children) {
    return HStack(VAlign::center, spacing, std::move(children));
}
View HStack(VAlign alignment, std::vector<View> children) {
    return HStack(alignment, Spacing{defaultSpacing}, std::move(children));
}
View HStack(VAlign alignment, Spacing spacing, std::vector<View> children) {
    return stack(Axis::horizontal, HAlign::center, alignment, spacing.value, std::move(children));
}

View ZStack(std::vector<View> children) {
    return ZStack(Alignment::center, std::move(children));
}
View ZStack(Alignment alignment, std::vector<View> children) {
    return View(std::make_shared<ZStackNode>(alignment, std::move(children)));
}

} // namespace platform::ui
