#include "ViruVor/Design/Backgrounds/DovuGroundBackground.hpp"

#include "Platform/UI/Drawing/Canvas.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dovu {

using namespace platform::ui;
namespace Composer = DovuAtmosphereComposer;

bool dovuBackdropShouldRunMotion(DovuBackgroundMotion motion, const DovuBackdropVisibility& visibility) {
    return motion != DovuBackgroundMotion::staticMotion && !visibility.reduceMotion && !visibility.screenAsleep &&
           !visibility.applicationHidden && !visibility.lowPowerMode && visibility.hasWindow &&
           visibility.windowVisible && !visibility.windowMiniaturized && !visibility.windowOccluded;
}

DovuGroundBackground::DovuGroundBackground(DovuProductPalette palette, DovuBackgroundAtmosphere atmosphere,
                                           DovuBackgroundMotion motion, double intensity, bool showGrain,
                                           platform::Size focalShift)
    : palette(palette), atmosphere(atmosphere), motion(motion), intensity(std::clamp(intensity, 0.0, 1.35)),
      showGrain(showGrain), focalShift(focalShift) {}

DovuBackgroundAtmosphere DovuGroundBackground::resolvedAtmosphere() const {
    return Composer::resolved(atmosphere, palette,
                              bundleIdentifier ? std::optional<std::string_view>(*bundleIdentifier) : std::nullopt);
}

void DovuGroundBackground::draw(Canvas& canvas, platform::Size size) const {
    const double width = size.width;
    const double height = size.height;
    if (width <= 1 || height <= 1) {
        return;
    }
    const auto resolved = resolvedAtmosphere();
    const auto backdrop = atmospherePalette(palette);
    const auto spec = Composer::baseCanvas(resolved);
    const platform::Rect bounds{0, 0, width, height};
    Path all;
    all.addRect(bounds);
    canvas.save();
    canvas.clip(all);
    canvas.fill(all, LinearGradientPaint{Composer::baseGradient(spec, backdrop), spec.startPoint.in(bounds),
                                         spec.endPoint.in(bounds)});

    const bool moving = shouldRunMotion();
    const auto lobes = Composer::lobes(resolved);
    for (int index = 0; index < static_cast<int>(lobes.size()); ++index) {
        const auto& lobe = lobes[index];
        const double follow = lobe.scalesWithIntensity ? 1 : 0.25;
        platform::Point position{width * (lobe.center.x + follow * focalShift.width),
                                 height * (lobe.center.y + follow * focalShift.height)};
        double scaleX = 1;
        double scaleY = 1;
        double breath = 1;
        if (moving) {
            const double lap = Composer::driftDuration(index);
            const double theta = 2 * std::numbers::pi * std::fmod(std::max(time, 0.0), lap) / lap;
            position = Composer::driftPosition(lobe, index, position, size, theta);
            const auto swell = Composer::driftScale(lobe, index, time);
            scaleX = swell.width;
            scaleY = swell.height;
            breath = Composer::driftBreath(lobe, index, time);
        }
        const double radiusX = std::max(width * lobe.radiusX, 1.0) * scaleX;
        const double radiusY = std::max(height * lobe.radiusY, 1.0) * scaleY;
        const auto falloff = Composer::radialFalloff(Composer::roleColor(lobe.role, backdrop),
                                                     Composer::drawnPeakOpacity(lobe, intensity) * breath);
        canvas.save();
        canvas.translate(position.x, position.y);
        canvas.scale(radiusX, radiusY);
        Path unit;
        unit.addEllipse({-1, -1, 2, 2});
        canvas.fill(unit, RadialGradientPaint{falloff, {0, 0}, 0, 1});
        canvas.restore();
    }
    canvas.restore();
}

View DovuGroundBackground::body() const {
    const DovuGroundBackground copy = *this;
    return CanvasView([copy](Canvas& canvas, platform::Size size) { copy.draw(canvas, size); })
        .frame(Frame::fill())
        .allowsHitTesting(false);
}

View DovuStaticGroundBackground::body() const {
    const auto stops = groundStops(palette);
    return ZStack({
                      View(LinearGradient{Gradient{{{stops.topLeft, 0}, {stops.middle, 0.5}, {stops.bottomRight, 1}}},
                                          UnitPoint::topLeading, UnitPoint::bottomTrailing}),
                      View(RadialGradient{Gradient{{{Color::white.opacity(0.09), 0}, {Color::clear, 1}}},
                                          UnitPoint::topLeading, 20, 520}),
                  })
        .allowsHitTesting(false);
}

} // namespace dovu
