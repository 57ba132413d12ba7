#pragma once

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/View.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::ui {

enum class PresentationKind { popover, sheet };

// What a view presents over its window while it asks to.
struct Presentation {
    PresentationKind kind = PresentationKind::popover;
    std::function<View()> content;
    std::function<void()> onDismiss;
    Edge arrowEdge = Edge::top;
};

// A presentation of a laid-out tree that is asked for now, with the frame of the view it
// belongs to.
struct PresentationPlacement {
    std::uint64_t identity = 0;
    Rect anchor;
    const Presentation* presentation = nullptr;
};

std::vector<PresentationPlacement> presentedViews(const LayoutTree& tree);

// Where a popover goes: its window's frame and, along the edge facing the anchor, where the
// arrow's tip is (from the frame's left or top).
struct PopoverPlacement {
    Rect frame;
    // The edge of the popover the arrow sits on.
    Edge arrowSide = Edge::top;
    double arrowPosition = 0;
};

inline constexpr double popoverArrowLength = 9;
inline constexpr double popoverArrowWidth = 18;
inline constexpr double popoverCornerRadius = 10;

// Places a popover whose content is `content` big next to `anchor` (both in screen
// coordinates) on the anchor's `edge`, kept inside `screen`: when it does not fit on that side
// it opens on the opposite one, and it slides along the edge to stay on screen.
PopoverPlacement placePopover(const Rect& anchor, Size content, Edge edge, const Rect& screen);

// The content drawn in a popover's chrome: a dark rounded panel with the arrow at `placement`.
View popoverChrome(View content, const PopoverPlacement& placement);

// The content's own size when nothing limits it.
Size idealSize(const View& view);

} // namespace platform::ui
