#include "ViruVor/Design/Emblems/DovuAppEmblem.hpp"

#include "Platform/UI/Views/Content.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemRenderer.hpp"

#include <cmath>

namespace dovu {
namespace {

platform::ui::Bitmap tinted(const platform::ui::Bitmap& image, platform::ui::Color tint) {
    platform::ui::Bitmap copy = image;
    std::uint32_t* pixels = copy.mutableData();
    const auto count = static_cast<std::size_t>(copy.width()) * copy.height();
    const auto channel = [](double value, double alpha) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * alpha));
    };
    for (std::size_t index = 0; index < count; ++index) {
        const double alpha = static_cast<double>(pixels[index] >> 24) * tint.alpha;
        pixels[index] = (channel(1, alpha) << 24) | (channel(tint.red, alpha) << 16) |
                        (channel(tint.green, alpha) << 8) | channel(tint.blue, alpha);
    }
    return copy;
}

} // namespace

platform::ui::View DovuAppEmblem::body() const {
    const auto emblem = DovuEmblemRenderer::image(app, size, 2, asTemplate);
    const auto bitmap = emblem->isTemplate ? tinted(emblem->bitmap, templateTint) : emblem->bitmap;
    return platform::ui::Image(bitmap)
        .resizable()
        .interpolation(platform::ui::Interpolation::high)
        .aspectRatio(platform::ui::ContentMode::fit)
        .frame(platform::ui::Width{size}, platform::ui::Height{size});
}

} // namespace dovu
