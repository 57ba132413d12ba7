#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace dovu {

using namespace platform::ui;

platform::Size DovuFlowLayout::sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews,
                                            LayoutDirection) const {
    const double available = proposal.width.value_or(std::numeric_limits<double>::infinity());
    double x = 0;
    double rowHeight = 0;
    double rowsHeight = 0;
    double widest = 0;
    for (const auto& subview : subviews) {
        const auto size = subview.sizeThatFits(Proposal::unspecified());
        if (x > 0 && x + size.width > available) {
            rowsHeight += rowHeight + m_lineSpacing;
            rowHeight = 0;
            x = 0;
        }
        widest = std::max(widest, x + size.width);
        x += size.width + m_spacing;
        rowHeight = std::max(rowHeight, size.height);
    }
    return {std::isfinite(available) ? available : widest, rowsHeight + rowHeight};
}

void DovuFlowLayout::placeSubviews(const platform::Rect& bounds, std::span<const LayoutSubview> subviews,
                                   LayoutDirection) const {
    double x = bounds.minX();
    double y = bounds.minY();
    double rowHeight = 0;
    for (const auto& subview : subviews) {
        const auto size = subview.sizeThatFits(Proposal::unspecified());
        if (x > bounds.minX() && x + size.width > bounds.maxX() + 0.5) {
            y += rowHeight + m_lineSpacing;
            x = bounds.minX();
            rowHeight = 0;
        }
        subview.place({x, y, size.width, size.height});
        x += size.width + m_spacing;
        rowHeight = std::max(rowHeight, size.height);
    }
}

View DovuFlowLayout::operator()(std::vector<View> children) const {
    return CustomLayout(std::make_shared<const DovuFlowLayout>(*this), std::move(children));
}

} // namespace dovu
