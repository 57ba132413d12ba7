#include "DovuNotchApp/Views/Island/NotchTabStripLayout.hpp"

#include <algorithm>
#include <memory>

namespace notch {

using namespace platform::ui;
using platform::Rect;
using platform::Size;

namespace {

// Rounding of the text widths must not cost a title.
constexpr double widthTolerance = 0.5;

bool fitsWithin(double length, std::optional<double> available) {
    return !available || length <= *available + widthTolerance;
}

// The full label when its ideal width fits the offer, else the short one.
class ShortenedLabelLayout final : public Layout {
public:
    Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews,
                      LayoutDirection) const override {
        const Size full = subviews[0].sizeThatFits(Proposal::unspecified());
        return fitsWithin(full.width, proposal.width) ? full : subviews[1].sizeThatFits(proposal);
    }
    void placeSubviews(const Rect& bounds, std::span<const LayoutSubview> subviews, LayoutDirection) const override {
        const Size full = subviews[0].sizeThatFits(Proposal::unspecified());
        subviews[fitsWithin(full.width, bounds.width) ? 0 : 1].place(bounds);
    }
};

} // namespace

std::vector<Size> NotchTabStripLayout::sizes(std::optional<double> width, std::optional<double> height,
                                             std::span<const LayoutSubview> subviews) const {
    const double spacing = m_spacing * static_cast<double>(std::max<std::size_t>(subviews.size(), 1) - 1);
    std::vector<Size> result;
    double total = spacing;
    for (const LayoutSubview& subview : subviews) {
        result.push_back(subview.sizeThatFits({std::nullopt, height}));
        total += result.back().width;
    }
    if (fitsWithin(total, width)) {
        return result;
    }
    double others = spacing;
    for (std::size_t index = 0; index < subviews.size(); ++index) {
        if (index != m_selected) {
            result[index] = subviews[index].sizeThatFits({0.0, height});
            others += result[index].width;
        }
    }
    if (m_selected < subviews.size()) {
        result[m_selected] = subviews[m_selected].sizeThatFits({std::max(*width - others, 0.0), height});
    }
    return result;
}

Size NotchTabStripLayout::sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews,
                                       LayoutDirection) const {
    Size size{m_spacing * static_cast<double>(std::max<std::size_t>(subviews.size(), 1) - 1), 0};
    for (const Size& pill : sizes(proposal.width, proposal.height, subviews)) {
        size.width += pill.width;
        size.height = std::max(size.height, pill.height);
    }
    return size;
}

void NotchTabStripLayout::placeSubviews(const Rect& bounds, std::span<const LayoutSubview> subviews,
                                        LayoutDirection) const {
    const std::vector<Size> pills = sizes(bounds.width, bounds.height, subviews);
    double x = bounds.minX();
    for (std::size_t index = 0; index < subviews.size(); ++index) {
        subviews[index].place({x, bounds.midY() - pills[index].height / 2, pills[index].width, pills[index].height});
        x += pills[index].width + m_spacing;
    }
}

View shortenedTabLabel(View full, View shortened) {
    return CustomLayout(std::make_shared<const ShortenedLabelLayout>(), {std::move(full), std::move(shortened)});
}

} // namespace notch
