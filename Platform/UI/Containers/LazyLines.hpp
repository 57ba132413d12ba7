#pragma once

#include "Platform/UI/Containers/GridItem.hpp"
#include "Platform/UI/Containers/LazyContent.hpp"
#include "Platform/UI/Views/Node.hpp"

#include <optional>
#include <vector>

namespace platform::ui {

// Lines of cells following each other along `axis`: one cell per line for a lazy stack, one
// per column for a grid. Inside a scroll view along the same axis only the lines in view are
// built, and the lines out of view are taken to be as long as the first; elsewhere every cell
// is built and measured like a stack's.
class LazyLinesNode final : public Node {
public:
    // Without tracks the lines hold one cell across the whole offer (a stack).
    LazyLinesNode(Axis axis, std::vector<GridItem> tracks, Alignment alignment, double spacing, LazyContent content)
        : m_axis(axis), m_tracks(std::move(tracks)), m_alignment(alignment), m_spacing(spacing),
          m_content(std::move(content)) {}

    void resolve(Element& self, LayoutPass& pass) const override;
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override;

private:
    class Cells;
    std::size_t cellsPerLine(std::size_t tracks) const;
    std::vector<GridTrack> tracksFor(std::optional<double> cross, Cells& cells, LayoutPass& pass) const;
    double lineLength(std::size_t line, const std::vector<GridTrack>& tracks, Cells& cells, LayoutPass& pass) const;
    void placeLine(std::size_t line, double start, double length, const std::vector<GridTrack>& tracks,
                   const Rect& bounds, double crossOffset, Cells& cells, Element& self, LayoutPass& pass) const;
    Proposal cellProposal(const GridTrack& track) const;

    Axis m_axis;
    std::vector<GridItem> m_tracks;
    Alignment m_alignment;
    double m_spacing;
    LazyContent m_content;
};

} // namespace platform::ui
