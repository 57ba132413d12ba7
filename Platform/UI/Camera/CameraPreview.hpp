#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Views/View.hpp"

namespace platform::ui {

// Where an image of `imageSize` lands when it fills `bounds` keeping its aspect ratio: centred,
// as large as needed to cover the bounds, the overflow cropped by the caller's clip.
Rect aspectFillRect(Size imageSize, const Rect& bounds);

// A camera frame shown as a mirror: flipped left to right, aspect-filled into the space offered
// and clipped to it, black where there is no frame yet. Draws the frame's pixels as they are,
// with no copy.
View CameraPreview(Bitmap frame);

} // namespace platform::ui
