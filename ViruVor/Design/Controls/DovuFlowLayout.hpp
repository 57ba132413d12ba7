#pragma once

#include "Platform/UI/Views/CustomLayout.hpp"

#include <vector>

namespace dovu {

// Places subviews left to right at their ideal sizes and wraps onto further rows, rows
// aligned to the leading edge and items to their tops. Placing tolerates half a point of
// overflow before wrapping; measuring tolerates none.
class DovuFlowLayout final : public platform::ui::Layout {
public:
    explicit DovuFlowLayout(double spacing = 8, double lineSpacing = 8)
        : m_spacing(spacing), m_lineSpacing(lineSpacing) {}

    double spacing() const { return m_spacing; }
    double lineSpacing() const { return m_lineSpacing; }
    void setSpacing(double spacing) { m_spacing = spacing; }
    void setLineSpacing(double lineSpacing) { m_lineSpacing = lineSpacing; }

    platform::Size sizeThatFits(const platform::ui::Proposal& proposal,
                                std::span<const platform::ui::LayoutSubview> subviews,
                                platform::ui::LayoutDirection direction) const override;
    void placeSubviews(const platform::Rect& bounds, std::span<const platform::ui::LayoutSubview> subviews,
                       platform::ui::LayoutDirection direction) const override;

    platform::ui::View operator()(std::vector<platform::ui::View> children) const;

private:
    double m_spacing;
    double m_lineSpacing;
};

} // namespace dovu
