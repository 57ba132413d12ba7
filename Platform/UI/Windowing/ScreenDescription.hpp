#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <optional>
#include <string>

namespace platform::ui {

// One screen as plain data, in the desktop's point coordinates (origin top left). Linux
// screens have no camera housing, so the two areas beside it stay empty outside tests.
struct ScreenDescription {
    std::string name;
    Rect frame;
    Rect visibleFrame;
    double scale = 1;
    std::optional<Rect> auxiliaryTopLeft;
    std::optional<Rect> auxiliaryTopRight;
    double safeAreaTop = 0;

    bool operator==(const ScreenDescription&) const = default;
};

} // namespace platform::ui
