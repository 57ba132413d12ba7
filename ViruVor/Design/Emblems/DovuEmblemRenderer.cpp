#include "ViruVor/Design/Emblems/DovuEmblemRenderer.hpp"

#include "Platform/UI/Qt/Snapshot.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemArtworkMedia.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemArtworkProductivity.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemArtworkSystemNet.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemImageCache.hpp"

#include <algorithm>
#include <cmath>

namespace dovu {
namespace {

DovuEmblemImageCache& imageCache() {
    static DovuEmblemImageCache cache(DovuEmblemRenderer::cacheCountLimit);
    return cache;
}

} // namespace

DovuEmblemRenderer::Sizing DovuEmblemRenderer::sizing(double pointSize, double scale) {
    const double points = std::isnan(pointSize) ? 10 : std::max(pointSize, 10.0);
    const double pixelsPerPoint = std::isnan(scale) ? 3 : std::clamp(scale, 1.0, 3.0);
    const auto pixels = static_cast<std::int64_t>(std::round(points * pixelsPerPoint));
    return {points, pixelsPerPoint, std::max<std::int64_t>(pixels, 16)};
}

std::string DovuEmblemRenderer::cacheKey(DovuAppIdentity identity, const Sizing& sizing, bool asTemplate) {
    return std::string(DovuAppIdentities::rawValue(identity)) + "_" + std::to_string(sizing.pixelSize) + "_" +
           (asTemplate ? "tpl" : "glass");
}

std::shared_ptr<const DovuEmblemImage> DovuEmblemRenderer::image(DovuAppIdentity identity, double pointSize,
                                                                 double scale, bool asTemplate) {
    const Sizing size = sizing(pointSize, scale);
    const std::string key = cacheKey(identity, size, asTemplate);
    if (auto cached = imageCache().find(key)) {
        return cached;
    }
    const auto pixels = static_cast<int>(size.pixelSize);
    const platform::ui::Bitmap drawn = renderBitmap(identity, pixels);
    std::vector<std::uint32_t> copy(drawn.data(), drawn.data() + static_cast<std::size_t>(pixels) * pixels);
    auto made = std::make_shared<const DovuEmblemImage>(DovuEmblemImage{
        platform::ui::Bitmap(pixels, pixels, std::move(copy), pixels / size.pointSize), size.pointSize, asTemplate});
    imageCache().store(key, made);
    return made;
}

platform::ui::Bitmap DovuEmblemRenderer::renderBitmap(DovuAppIdentity identity, int pixelSize) {
    const double pixels = pixelSize;
    return platform::ui::renderToImage(
        [&](platform::ui::Canvas& canvas, platform::Size) {
            canvas.save();
            canvas.beginLayer(1);
            // 60 units span 88 percent of the bitmap, centred on the space's middle (50, 50).
            const double unit = pixels * 0.88 / 60;
            canvas.translate(pixels * 0.5, pixels * 0.5);
            canvas.scale(unit, unit);
            canvas.translate(-50, -50);
            drawFlatEmblem(identity, canvas, DovuEmblemTone::whiteGlass());
            canvas.endLayer();
            canvas.restore();
        },
        {pixels, pixels}, 1);
}

std::optional<std::vector<std::uint8_t>> DovuEmblemRenderer::pngData(DovuAppIdentity identity, int pixelSize) {
    auto encoded = platform::ui::encodePng(renderBitmap(identity, pixelSize));
    if (!encoded) {
        return std::nullopt;
    }
    return std::move(encoded).value();
}

bool DovuEmblemRenderer::drawFlatEmblem(DovuAppIdentity identity, platform::ui::Canvas& canvas,
                                        const DovuEmblemTone& tone) {
    if (DovuEmblemArtworkProductivity::draw(identity, canvas, tone)) {
        return true;
    }
    const int ordinal = DovuAppIdentities::ordinal(identity);
    if (ordinal >= DovuAppIdentities::ordinal(DovuAppIdentity::dovuView) &&
        ordinal <= DovuAppIdentities::ordinal(DovuAppIdentity::dovuTV)) {
        return DovuEmblemArtworkMedia::draw(identity, canvas, tone);
    }
    return DovuEmblemArtworkSystemNet::draw(identity, canvas, tone);
}

std::size_t DovuEmblemRenderer::cachedImageCount() {
    return imageCache().count();
}

void DovuEmblemRenderer::removeAllCachedImages() {
    imageCache().removeAll();
}

} // namespace dovu
