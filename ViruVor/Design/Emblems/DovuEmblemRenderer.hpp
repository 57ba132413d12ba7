#pragma once

#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemImage.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// Turns an identity into a bitmap of its emblem, keeping recently made images in a cache.
// Emblems are drawn in a 100 x 100 space, y down, whose middle 68 units fill the bitmap.
struct DovuEmblemRenderer {
    static constexpr std::size_t cacheCountLimit = 256;

    // Needs a running QGuiApplication. The point size is at least 10, the scale 1 to 3, the
    // pixel size at least 16.
    static std::shared_ptr<const DovuEmblemImage> image(DovuAppIdentity identity, double pointSize, double scale,
                                                        bool asTemplate);
    // Not cached; `pixelSize` must be at least 1. None when the encoder fails.
    static std::optional<std::vector<std::uint8_t>> pngData(DovuAppIdentity identity, int pixelSize);
    // The emblem's drawing on a canvas already set up in the emblem space.
    static bool drawFlatEmblem(DovuAppIdentity identity, platform::ui::Canvas& canvas, const DovuEmblemTone& tone);

    // The bitmap of the emblem in the white-glass tone, `pixelSize` square, at scale 1.
    static platform::ui::Bitmap renderBitmap(DovuAppIdentity identity, int pixelSize);

    struct Sizing {
        double pointSize;
        double scale;
        std::int64_t pixelSize;
    };
    static Sizing sizing(double pointSize, double scale);
    // The pixel size, not the point size: one image serves every request for the same pixels,
    // and keeps the point size of the request that made it (views draw it at their own size).
    static std::string cacheKey(DovuAppIdentity identity, const Sizing& sizing, bool asTemplate);

    static std::size_t cachedImageCount();
    static void removeAllCachedImages();
};

} // namespace dovu
