#pragma once

#include "Platform/UI/Text/Font.hpp"

class QFont;

namespace platform::ui {

// The Qt font for `font` on a device of `logicalDpi`, sized so that `font.size` is that many
// device-independent pixels (points of the view layer) on any device. Family: Inter when
// installed, else the default sans font; monospaced design uses the system's fixed font.
QFont qtFont(const Font& font, double logicalDpi);
// The icon font at `pixelSize` on a device of `logicalDpi`.
QFont symbolFont(double pixelSize, double logicalDpi);

// The resolution the text system measures at, so measured and drawn sizes agree.
inline constexpr double measuringDpi = 72;

} // namespace platform::ui
