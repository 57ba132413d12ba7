#include "ViruVor/Vision/DovuGrayPlane.hpp"

#include <algorithm>
#include <cmath>

namespace dovu {

DovuGrayPlane DovuGrayPlane::fromBitmap(const platform::Bitmap& bitmap) {
    DovuGrayPlane plane{bitmap.width, bitmap.height, {}};
    plane.values.reserve(bitmap.pixels.size());
    for (const auto& pixel : bitmap.pixels) {
        const float luma = (0.2126f * pixel.red + 0.7152f * pixel.green + 0.0722f * pixel.blue) / 255.0f;
        const float alpha = pixel.alpha / 255.0f;
        plane.values.push_back(luma * alpha + (1.0f - alpha));
    }
    return plane;
}

DovuGrayPlane DovuGrayPlane::resampled(int newWidth, int newHeight) const {
    DovuGrayPlane result{newWidth, newHeight, std::vector<float>(static_cast<size_t>(newWidth) * newHeight, 0.0f)};
    const double scaleX = double(width) / newWidth;
    const double scaleY = double(height) / newHeight;
    for (int targetY = 0; targetY < newHeight; ++targetY) {
        const double top = targetY * scaleY;
        const double bottom = top + scaleY;
        for (int targetX = 0; targetX < newWidth; ++targetX) {
            const double left = targetX * scaleX;
            const double right = left + scaleX;
            double sum = 0;
            double area = 0;
            for (int y = int(std::floor(top)); y < std::min(height, int(std::ceil(bottom))); ++y) {
                const double coverY = std::min<double>(bottom, y + 1) - std::max<double>(top, y);
                for (int x = int(std::floor(left)); x < std::min(width, int(std::ceil(right))); ++x) {
                    const double cover = coverY * (std::min<double>(right, x + 1) - std::max<double>(left, x));
                    sum += cover * at(x, y);
                    area += cover;
                }
            }
            result.values[static_cast<size_t>(targetY) * newWidth + targetX] = area > 0 ? float(sum / area) : 1.0f;
        }
    }
    return result;
}

} // namespace dovu
