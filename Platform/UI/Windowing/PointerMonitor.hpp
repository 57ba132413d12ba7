#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <functional>
#include <optional>

namespace platform::ui {

// Where the pointer is on the whole desktop and which buttons are down.
struct PointerSample {
    Point location;
    bool leftDown = false;
    bool rightDown = false;

    bool operator==(const PointerSample&) const = default;
};

// Turns successive samples into pointer events over the whole desktop, other programs' windows
// included: a move when the location changed, a press when a button went down.
class PointerTracker {
public:
    std::function<void(Point)> onMoved;
    std::function<void(Point)> onButtonPressed;

    void take(const PointerSample& sample);

private:
    std::optional<PointerSample> m_last;
};

} // namespace platform::ui
