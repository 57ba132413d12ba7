#include "Platform/UI/Presentation/Presentation.hpp"

#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/Stacks.hpp"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr Color popoverFill = Color::hex(0x1E1F24, 0.98);
constexpr Color popoverBorder = Color::white.opacity(0.1);
constexpr double largestIdealLength = 100000;

class PresentationNode final : public ModifierNode {
public:
    PresentationNode(View content, bool isPresented, Presentation presentation)
        : ModifierNode(std::move(content)), m_isPresented(isPresented), m_presentation(std::move(presentation)) {}

    bool isPresented() const { return m_isPresented; }
    const Presentation& presentation() const { return m_presentation; }

private:
    bool m_isPresented;
    Presentation m_presentation;
};

const PresentationNode* presentationNode(const Element& element) {
    return dynamic_cast<const PresentationNode*>(element.node.get());
}

Edge opposite(Edge edge) {
    switch (edge) {
    case Edge::top:
        return Edge::bottom;
    case Edge::bottom:
        return Edge::top;
    case Edge::leading:
        return Edge::trailing;
    case Edge::trailing:
        return Edge::leading;
    }
    return Edge::top;
}

bool isVertical(Edge edge) {
    return edge == Edge::top || edge == Edge::bottom;
}

// The popover's frame on the anchor's `edge`, before it is kept on screen.
Rect frameBeside(const Rect& anchor, Size size, Edge edge) {
    switch (edge) {
    case Edge::top:
        return {anchor.midX() - size.width / 2, anchor.y - size.height, size.width, size.height};
    case Edge::bottom:
        return {anchor.midX() - size.width / 2, anchor.maxY(), size.width, size.height};
    case Edge::leading:
        return {anchor.x - size.width, anchor.midY() - size.height / 2, size.width, size.height};
    case Edge::trailing:
        return {anchor.maxX(), anchor.midY() - size.height / 2, size.width, size.height};
    }
    return {};
}

bool fitsAlong(const Rect& frame, Edge edge, const Rect& screen) {
    return isVertical(edge) ? frame.y >= screen.y && frame.maxY() <= screen.maxY()
                            : frame.x >= screen.x && frame.maxX() <= screen.maxX();
}

double clampInto(double start, double length, double lower, double upper) {
    return std::max(lower, std::min(start, upper - length));
}

Rect bodyRect(const Rect& rect, Edge arrowSide) {
    switch (arrowSide) {
    case Edge::top:
        return {rect.x, rect.y + popoverArrowLength, rect.width, rect.height - popoverArrowLength};
    case Edge::bottom:
        return {rect.x, rect.y, rect.width, rect.height - popoverArrowLength};
    case Edge::leading:
        return {rect.x + popoverArrowLength, rect.y, rect.width - popoverArrowLength, rect.height};
    case Edge::trailing:
        return {rect.x, rect.y, rect.width - popoverArrowLength, rect.height};
    }
    return rect;
}

// The arrow reaches one point into the body so no seam shows between them.
Path arrowPath(const Rect& rect, Edge side, double position) {
    const double half = popoverArrowWidth / 2;
    const double reach = popoverArrowLength + 1;
    Path path;
    switch (side) {
    case Edge::top:
        path.moveTo({rect.x + position, rect.y});
        path.lineTo({rect.x + position + half, rect.y + reach});
        path.lineTo({rect.x + position - half, rect.y + reach});
        break;
    case Edge::bottom:
        path.moveTo({rect.x + position, rect.maxY()});
        path.lineTo({rect.x + position - half, rect.maxY() - reach});
        path.lineTo({rect.x + position + half, rect.maxY() - reach});
        break;
    case Edge::leading:
        path.moveTo({rect.x, rect.y + position});
        path.lineTo({rect.x + reach, rect.y + position - half});
        path.lineTo({rect.x + reach, rect.y + position + half});
        break;
    case Edge::trailing:
        path.moveTo({rect.maxX(), rect.y + position});
        path.lineTo({rect.maxX() - reach, rect.y + position + half});
        path.lineTo({rect.maxX() - reach, rect.y + position - half});
        break;
    }
    path.close();
    return path;
}

Edges edgesOf(Edge edge) {
    switch (edge) {
    case Edge::top:
        return Edges::top;
    case Edge::bottom:
        return Edges::bottom;
    case Edge::leading:
        return Edges::leading;
    case Edge::trailing:
        return Edges::trailing;
    }
    return Edges::top;
}

} // namespace

View View::popover(bool isPresented, std::function<void()> onDismiss, std::function<View()> content,
                   Edge arrowEdge) const {
    return View(std::make_shared<PresentationNode>(
        *this, isPresented,
        Presentation{PresentationKind::popover, std::move(content), std::move(onDismiss), arrowEdge}));
}

View View::sheet(bool isPresented, std::function<void()> onDismiss, std::function<View()> content) const {
    return View(std::make_shared<PresentationNode>(
        *this, isPresented, Presentation{PresentationKind::sheet, std::move(content), std::move(onDismiss)}));
}

std::vector<PresentationPlacement> presentedViews(const LayoutTree& tree) {
    std::vector<PresentationPlacement> placements;
    const auto presented = tree.findAll([](const Element& element) {
        const auto* node = presentationNode(element);
        return node != nullptr && node->isPresented();
    });
    for (const ElementRef& found : presented) {
        const Element& element = *found.element();
        placements.push_back({element.identity, element.frame, &presentationNode(element)->presentation()});
    }
    return placements;
}

PopoverPlacement placePopover(const Rect& anchor, Size content, Edge edge, const Rect& screen) {
    Size size = content;
    lengthAlong(size, isVertical(edge) ? Axis::vertical : Axis::horizontal) += popoverArrowLength;
    Rect frame = frameBeside(anchor, size, edge);
    if (!fitsAlong(frame, edge, screen)) {
        const Rect flipped = frameBeside(anchor, size, opposite(edge));
        if (fitsAlong(flipped, edge, screen)) {
            frame = flipped;
            edge = opposite(edge);
        }
    }
    const double margin = popoverCornerRadius + popoverArrowWidth / 2;
    PopoverPlacement placement;
    placement.arrowSide = opposite(edge);
    if (isVertical(edge)) {
        frame.x = clampInto(frame.x, frame.width, screen.x, screen.maxX());
        placement.arrowPosition = std::clamp(anchor.midX() - frame.x, margin, std::max(margin, frame.width - margin));
    } else {
        frame.y = clampInto(frame.y, frame.height, screen.y, screen.maxY());
        placement.arrowPosition = std::clamp(anchor.midY() - frame.y, margin, std::max(margin, frame.height - margin));
    }
    placement.frame = frame;
    return placement;
}

View popoverChrome(View content, const PopoverPlacement& placement) {
    const Edge side = placement.arrowSide;
    const double position = placement.arrowPosition;
    const Shape body = PathShape([side](const Rect& rect) {
        Path path;
        path.addRoundedRect(bodyRect(rect, side), popoverCornerRadius);
        return path;
    });
    const Shape arrow = PathShape([side, position](const Rect& rect) { return arrowPath(rect, side, position); });
    return content.padding(edgesOf(side), popoverArrowLength)
        .background(ZStack({body.fill(popoverFill), body.strokeBorder(popoverBorder, 1), arrow.fill(popoverFill)}));
}

Size idealSize(const View& view) {
    return layout(view.fixedSize(), {largestIdealLength, largestIdealLength}).root().frame().size();
}

} // namespace platform::ui
