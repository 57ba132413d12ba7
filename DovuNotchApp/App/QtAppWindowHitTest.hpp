#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

namespace notch {

// Whether a shown top-level window of this program (a dialog, the studio, a menu) holds the
// screen point. The pointer is sampled globally, so a press in the program's own windows has to
// be told apart from a click elsewhere on the desktop.
bool visibleAppWindowContains(platform::Point point);

} // namespace notch
