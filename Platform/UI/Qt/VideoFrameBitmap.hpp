#pragma once

#include "Platform/UI/Drawing/Bitmap.hpp"

class QVideoFrame;

namespace platform::ui {

// Converts a camera frame into an opaque bitmap in one pass: packed RGB orders, packed YUV 4:2:2
// and planar or semi-planar YUV 4:2:0 are decoded straight into the bitmap's pixels; other
// formats go through Qt's own conversion. An empty bitmap when the frame cannot be read.
Bitmap bitmapFromVideoFrame(const QVideoFrame& frame);

} // namespace platform::ui
