#pragma once

#include "Platform/UI/Drawing/Bitmap.hpp"

namespace dovu {

// A rendered emblem: its pixels (scaled so that the bitmap's size is the point size) and
// whether views tint it with their foreground colour.
struct DovuEmblemImage {
    platform::ui::Bitmap bitmap;
    double pointSize = 0;
    bool isTemplate = false;
};

} // namespace dovu
