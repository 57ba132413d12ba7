#pragma once

#include "Platform/UI/Views/CustomLayout.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace notch {

// The tab pills side by side, centred vertically: each at its full width while the row holds
// them all, else every pill but the selected one is offered no width, which a
// `shortenedTabLabel` answers with its short form, and the selected pill takes what is left.
class NotchTabStripLayout final : public platform::ui::Layout {
public:
    NotchTabStripLayout(double spacing, std::size_t selected) : m_spacing(spacing), m_selected(selected) {}

    platform::Size sizeThatFits(const platform::ui::Proposal& proposal,
                                std::span<const platform::ui::LayoutSubview> subviews,
                                platform::ui::LayoutDirection direction) const override;
    void placeSubviews(const platform::Rect& bounds, std::span<const platform::ui::LayoutSubview> subviews,
                       platform::ui::LayoutDirection direction) const override;

private:
    std::vector<platform::Size> sizes(std::optional<double> width, std::optional<double> height,
                                      std::span<const platform::ui::LayoutSubview> subviews) const;

    double m_spacing;
    std::size_t m_selected;
};

// A pill's label: `full` while it is offered its full width, else `shortened`.
platform::ui::View shortenedTabLabel(platform::ui::View full, platform::ui::View shortened);

} // namespace notch
