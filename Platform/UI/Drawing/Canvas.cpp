#include "Platform/UI/Drawing/Canvas.hpp"

#include <algorithm>

namespace platform::ui {

Path missingSymbolPath(const Rect& box) {
    const double side = std::min(box.width, box.height) * 0.8;
    const Rect square{box.midX() - side / 2, box.midY() - side / 2, side, side};
    Path path;
    path.addRoundedRect(square, side * 0.15, CornerStyle::circular);
    path.moveTo({square.minX(), square.minY()});
    path.lineTo({square.maxX(), square.maxY()});
    path.moveTo({square.maxX(), square.minY()});
    path.lineTo({square.minX(), square.maxY()});
    return path;
}

} // namespace platform::ui
