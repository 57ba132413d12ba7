#pragma once

#include "Platform/UI/Drawing/Paint.hpp"
#include "Platform/UI/Geometry/Alignment.hpp"
#include "ViruVor/Design/Backgrounds/DovuBackgroundAtmosphere.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace dovu {

enum class DovuBackgroundMotion : std::uint8_t { oceanDrift, staticMotion };

std::string_view rawValue(DovuBackgroundMotion motion);
std::optional<DovuBackgroundMotion> backgroundMotionFromRawValue(std::string_view name);

enum class DovuGlowColorRole : std::uint8_t { primaryBloom, secondaryBloom, ambientLift, abyssShadow };

// One soft elliptical glow: centre as canvas fractions, radii as fractions of width and height.
struct DovuRegionalGlowLobe {
    DovuGlowColorRole role = DovuGlowColorRole::primaryBloom;
    platform::ui::UnitPoint center;
    double radiusX = 0;
    double radiusY = 0;
    double peakOpacity = 0;
    // The opacity follows the intensity, the lobe follows the focal shift fully and drifts widely.
    bool scalesWithIntensity = false;
    bool operator==(const DovuRegionalGlowLobe&) const = default;
};

struct DovuBaseCanvasSpec {
    platform::ui::UnitPoint startPoint;
    platform::ui::UnitPoint endPoint;
    bool usesShadowLeading = false;
    bool usesShadowTrailing = false;
    bool operator==(const DovuBaseCanvasSpec&) const = default;
};

struct DovuOceanDriftAmplitude {
    double x = 0;
    double y = 0;
    bool operator==(const DovuOceanDriftAmplitude&) const = default;
};

// The composition rules of the atmospheric backdrop, as plain functions.
namespace DovuAtmosphereComposer {

// automatic picks a layout from a suite app identifier (FNV-1a of its trimmed, lower-cased
// form), else the palette's default; other cases are themselves.
DovuBackgroundAtmosphere resolved(DovuBackgroundAtmosphere atmosphere, DovuProductPalette palette,
                                  std::optional<std::string_view> bundleIdentifier);
std::uint64_t fnv1a64(std::string_view bytes);

DovuBaseCanvasSpec baseCanvas(DovuBackgroundAtmosphere atmosphere);
// The three opaque stops of the base gradient along the spec's axis.
platform::ui::Gradient baseGradient(const DovuBaseCanvasSpec& spec, const DovuAtmospherePalette& palette);
// Four lobes in drawing order: abyss shadow, primary bloom, secondary bloom, ambient lift.
std::array<DovuRegionalGlowLobe, 4> lobes(DovuBackgroundAtmosphere atmosphere);
platform::ui::Color roleColor(DovuGlowColorRole role, const DovuAtmospherePalette& palette);
// The nine falloff stops of a lobe's colour at peak opacity `peak` (clamped to 0...1).
platform::ui::Gradient radialFalloff(platform::ui::Color color, double peak);
// The peak a lobe is drawn at for an intensity: scaled lobes are capped at 0.92.
double drawnPeakOpacity(const DovuRegionalGlowLobe& lobe, double intensity);
DovuOceanDriftAmplitude driftAmplitude(const DovuRegionalGlowLobe& lobe);
// One lap of the drift takes 9 + 2.5 * index seconds.
double driftDuration(int index);
// The lobe's drifting position (in points) at angle theta of its closed path.
platform::Point driftPosition(const DovuRegionalGlowLobe& lobe, int index, platform::Point base, platform::Size canvas,
                              double theta);
// The lobe's swell (x, y scale) and breath (opacity factor) at time t in seconds.
platform::Size driftScale(const DovuRegionalGlowLobe& lobe, int index, double t);
double driftBreath(const DovuRegionalGlowLobe& lobe, int index, double t);
// For drawing code that animates lobes itself.
DovuRegionalGlowLobe animatedLobe(const DovuRegionalGlowLobe& lobe, int index, double t, DovuBackgroundMotion motion);

} // namespace DovuAtmosphereComposer
} // namespace dovu
