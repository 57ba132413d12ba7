#include "Platform/UI/Containers/LazyLines.hpp"

#include "Platform/UI/State/StateStore.hpp"
#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::ui {

namespace {

// The scroll view this element scrolls in along `axis`, if any.
const Element* enclosingScroll(const Element& self, Axis axis) {
    for (const Element* element = self.parent; element; element = element->parent) {
        if (const auto* scroll = dynamic_cast<const ScrollNode*>(element->node.get())) {
            return scroll->axis() == axis ? element : nullptr;
        }
    }
    return nullptr;
}

double minAlong(const Rect& rect, Axis axis) {
    return axis == Axis::horizontal ? rect.x : rect.y;
}

} // namespace

// The cells a layout call works with: the element's own children when they are built, else
// cells made for the call and dropped after it (the first line, measured for an estimate).
class LazyLinesNode::Cells {
public:
    Cells(const LazyLinesNode& node, Element& self, LayoutPass& pass)
        : m_node(node), m_self(self), m_pass(pass), m_eager(enclosingScroll(self, node.m_axis) == nullptr) {}

    Element& cell(std::size_t index) {
        if (m_eager) {
            return m_self.child(index);
        }
        if (const auto found = m_attached.find(index); found != m_attached.end()) {
            return *found->second;
        }
        auto& made = m_scratch[index];
        if (!made) {
            made = m_pass.makeElement(m_node.m_content.build(index), &m_self, identityOf(index), scratchEnvironment());
        }
        return *made;
    }

    // Drops the cells of an earlier place: a lazy place builds the visible lines afresh.
    void detachAll() {
        m_self.children.clear();
        m_attached.clear();
    }

    Element& attach(std::size_t index) {
        if (m_eager) {
            return m_self.child(index);
        }
        Element& child = m_pass.addChild(m_self, m_node.m_content.build(index), m_node.m_content.identity(index));
        m_attached.emplace(index, &child);
        return child;
    }

    bool eager() const { return m_eager; }

private:
    // A cell measured only for an estimate is not shown: it keeps no state and runs no lifecycle
    // actions of the host's.
    std::shared_ptr<const EnvironmentValues> scratchEnvironment() {
        if (!m_scratchEnvironment) {
            auto values = std::make_shared<EnvironmentValues>(*m_self.environment);
            values->set(stateStoreKey, std::shared_ptr<StateStore>());
            m_scratchEnvironment = std::move(values);
        }
        return m_scratchEnvironment;
    }

    std::uint64_t identityOf(std::size_t index) const {
        return combineIdentity(m_self.identity, m_node.m_content.identity(index));
    }

    const LazyLinesNode& m_node;
    Element& m_self;
    LayoutPass& m_pass;
    bool m_eager;
    std::map<std::size_t, Element*> m_attached;
    std::map<std::size_t, std::unique_ptr<Element>> m_scratch;
    std::shared_ptr<const EnvironmentValues> m_scratchEnvironment;
};

void LazyLinesNode::resolve(Element& self, LayoutPass& pass) const {
    self.childStackAxis = std::nullopt;
    if (enclosingScroll(self, m_axis)) {
        return;
    }
    for (std::size_t index = 0; index < m_content.count; ++index) {
        pass.addChild(self, m_content.build(index), m_content.identity(index));
    }
}

std::size_t LazyLinesNode::cellsPerLine(std::size_t tracks) const {
    return std::max<std::size_t>(1, tracks);
}

Proposal LazyLinesNode::cellProposal(const GridTrack& track) const {
    Proposal proposal;
    proposal.along(crossAxis(m_axis)) = track.length;
    return proposal;
}

std::vector<GridTrack> LazyLinesNode::tracksFor(std::optional<double> cross, Cells& cells, LayoutPass& pass) const {
    if (cross && !std::isinf(*cross)) {
        return m_tracks.empty() ? std::vector<GridTrack>{{0, *cross}} : resolveGridTracks(m_tracks, *cross);
    }
    // Asked for an ideal size: columns as wide as the first cell wants, within their limits.
    const double ideal =
        m_content.count == 0 ? 0 : along(pass.measure(cells.cell(0), Proposal::unspecified()), crossAxis(m_axis));
    if (m_tracks.empty()) {
        double widest = ideal;
        if (cells.eager()) {
            for (std::size_t index = 0; index < m_content.count; ++index) {
                widest = std::max(widest, along(pass.measure(cells.cell(index), {}), crossAxis(m_axis)));
            }
        }
        return {{0, widest}};
    }
    std::vector<GridTrack> tracks;
    double offset = 0;
    for (const GridItem& item : m_tracks) {
        const double length =
            item.kind == GridItem::Kind::fixed ? item.minimum : std::clamp(ideal, item.minimum, item.maximum);
        tracks.push_back({offset, length});
        offset += length + item.spacing;
    }
    return tracks;
}

double LazyLinesNode::lineLength(std::size_t line, const std::vector<GridTrack>& tracks, Cells& cells,
                                 LayoutPass& pass) const {
    double length = 0;
    const std::size_t perLine = cellsPerLine(tracks.size());
    for (std::size_t column = 0; column < perLine; ++column) {
        const std::size_t index = line * perLine + column;
        if (index >= m_content.count) {
            break;
        }
        length = std::max(length, along(pass.measure(cells.cell(index), cellProposal(tracks[column])), m_axis));
    }
    return length;
}

Size LazyLinesNode::sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const {
    Cells cells(*this, self, pass);
    const std::vector<GridTrack> tracks = tracksFor(proposal.along(crossAxis(m_axis)), cells, pass);
    const std::size_t perLine = cellsPerLine(tracks.size());
    const std::size_t lines = (m_content.count + perLine - 1) / perLine;
    double total = lines > 1 ? m_spacing * static_cast<double>(lines - 1) : 0;
    if (cells.eager()) {
        for (std::size_t line = 0; line < lines; ++line) {
            total += lineLength(line, tracks, cells, pass);
        }
    } else if (lines > 0) {
        total += lineLength(0, tracks, cells, pass) * static_cast<double>(lines);
    }
    const double crossLength = tracks.empty() ? 0 : tracks.back().offset + tracks.back().length;
    Size size;
    lengthAlong(size, m_axis) = total;
    lengthAlong(size, crossAxis(m_axis)) = crossLength;
    return size;
}

void LazyLinesNode::placeLine(std::size_t line, double start, double length, const std::vector<GridTrack>& tracks,
                              const Rect& bounds, double crossOffset, Cells& cells, Element& self,
                              LayoutPass& pass) const {
    const std::size_t perLine = cellsPerLine(tracks.size());
    const bool mirrored = m_axis == Axis::vertical && self.environment->layoutDirection == LayoutDirection::rightToLeft;
    for (std::size_t column = 0; column < perLine; ++column) {
        const std::size_t index = line * perLine + column;
        if (index >= m_content.count) {
            return;
        }
        Element& cell = cells.cell(index);
        const Size size = pass.measure(cell, cellProposal(tracks[column]));
        const GridTrack& track = tracks[column];
        Rect slot;
        if (m_axis == Axis::vertical) {
            const double x = mirrored ? bounds.maxX() - crossOffset - track.offset - track.length
                                      : bounds.x + crossOffset + track.offset;
            slot = {x, start, track.length, length};
        } else {
            slot = {start, bounds.y + crossOffset + track.offset, length, track.length};
        }
        const double x = slot.x + (slot.width - size.width) *
                                      horizontalFraction(m_alignment.horizontal, self.environment->layoutDirection);
        const double y = slot.y + (slot.height - size.height) * verticalFraction(m_alignment.vertical);
        pass.place(cell, {x, y, size.width, size.height});
    }
}

void LazyLinesNode::place(Element& self, const Rect& bounds, LayoutPass& pass) const {
    Cells cells(*this, self, pass);
    const std::vector<GridTrack> tracks = tracksFor(along(bounds.size(), crossAxis(m_axis)), cells, pass);
    const std::size_t perLine = cellsPerLine(tracks.size());
    const std::size_t lines = (m_content.count + perLine - 1) / perLine;
    const double crossLength = tracks.empty() ? 0 : tracks.back().offset + tracks.back().length;
    const double crossFraction = m_axis == Axis::vertical
                                     ? horizontalFraction(m_alignment.horizontal, LayoutDirection::leftToRight)
                                     : verticalFraction(m_alignment.vertical);
    const double crossOffset = std::max(0.0, along(bounds.size(), crossAxis(m_axis)) - crossLength) * crossFraction;
    const double origin = minAlong(bounds, m_axis);

    if (cells.eager()) {
        double start = origin;
        for (std::size_t line = 0; line < lines; ++line) {
            const double length = lineLength(line, tracks, cells, pass);
            placeLine(line, start, length, tracks, bounds, crossOffset, cells, self, pass);
            start += length + m_spacing;
        }
        return;
    }

    // Only the lines that overlap the scroll view's visible part are built.
    const Element* scroll = enclosingScroll(self, m_axis);
    const double visibleStart = minAlong(scroll->frame, m_axis) - origin;
    const double visibleEnd = visibleStart + along(scroll->frame.size(), m_axis);
    const double estimate = lines > 0 ? lineLength(0, tracks, cells, pass) : 0;
    const double pitch = estimate + m_spacing;
    cells.detachAll();
    if (lines == 0 || pitch <= 0) {
        return;
    }
    std::size_t line =
        static_cast<std::size_t>(std::clamp(std::floor(visibleStart / pitch), 0.0, static_cast<double>(lines - 1)));
    double start = static_cast<double>(line) * pitch;
    for (; line < lines && start < visibleEnd; ++line) {
        for (std::size_t index = line * perLine; index < std::min(m_content.count, (line + 1) * perLine); ++index) {
            cells.attach(index);
        }
        const double length = lineLength(line, tracks, cells, pass);
        placeLine(line, origin + start, length, tracks, bounds, crossOffset, cells, self, pass);
        start += length + m_spacing;
    }
}

} // namespace platform::ui
