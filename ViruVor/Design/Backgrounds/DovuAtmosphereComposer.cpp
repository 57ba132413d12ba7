#include "ViruVor/Design/Backgrounds/DovuAtmosphereComposer.hpp"

#include "ViruVor/Design/Tokens/DovuRawValueCoding.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dovu {

namespace {

constexpr std::array<DovuBackgroundMotion, 2> allMotions{DovuBackgroundMotion::oceanDrift,
                                                         DovuBackgroundMotion::staticMotion};

constexpr std::array<double, 9> falloffLocations{0, 0.14, 0.28, 0.42, 0.56, 0.70, 0.83, 0.93, 1.0};
constexpr std::array<double, 9> falloffWeights{1.0, 0.9, 0.72, 0.52, 0.34, 0.19, 0.08, 0.02, 0.0};

using Role = DovuGlowColorRole;
using Lobe = DovuRegionalGlowLobe;

// Keyframes evenly spaced over one period, eased in and out between neighbours.
double keyframed(const std::array<double, 5>& values, double t, double duration) {
    const double phase = std::fmod(std::max(t, 0.0), duration) / duration * 4;
    const int segment = std::min(static_cast<int>(phase), 3);
    const double local = phase - segment;
    const double eased = local * local * (3 - 2 * local);
    return values[segment] + (values[segment + 1] - values[segment]) * eased;
}

} // namespace

std::string_view rawValue(DovuBackgroundMotion motion) {
    return motion == DovuBackgroundMotion::oceanDrift ? "oceanDrift" : "static";
}

std::optional<DovuBackgroundMotion> backgroundMotionFromRawValue(std::string_view name) {
    return caseNamed(allMotions, name);
}

namespace DovuAtmosphereComposer {

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

DovuBackgroundAtmosphere resolved(DovuBackgroundAtmosphere atmosphere, DovuProductPalette palette,
                                  std::optional<std::string_view> bundleIdentifier) {
    if (atmosphere != DovuBackgroundAtmosphere::automatic) {
        return atmosphere;
    }
    if (bundleIdentifier) {
        const auto identifier = lowercasedAscii(DovuTextTrimming::trimmingWhitespaceAndNewlines(*bundleIdentifier));
        if (identifier.starts_with("com.ruvazevu.") || identifier.starts_with("dev.ruvazevu.")) {
            return concreteBackgroundAtmospheres[fnv1a64(identifier) % concreteBackgroundAtmospheres.size()];
        }
    }
    return defaultAtmosphere(palette);
}

DovuBaseCanvasSpec baseCanvas(DovuBackgroundAtmosphere atmosphere) {
    switch (atmosphere) {
    case DovuBackgroundAtmosphere::automatic:
    case DovuBackgroundAtmosphere::sidebarBloom:
        return {{0.05, 0.15}, {0.95, 0.85}, true, false};
    case DovuBackgroundAtmosphere::auroraCanopy:
        return {{0.25, 0}, {0.75, 1}, true, false};
    case DovuBackgroundAtmosphere::horizonDrift:
        return {{0.5, 0}, {0.5, 1}, false, true};
    case DovuBackgroundAtmosphere::cornerSanctuary:
        return {{0, 0}, {1, 1}, true, true};
    case DovuBackgroundAtmosphere::stageSpotlight:
        return {{0.2, 0.2}, {0.9, 0.9}, true, false};
    }
    return {{0.05, 0.15}, {0.95, 0.85}, true, false};
}

platform::ui::Gradient baseGradient(const DovuBaseCanvasSpec& spec, const DovuAtmospherePalette& palette) {
    const double middle = spec.usesShadowLeading && spec.usesShadowTrailing ? 0.52 : 0.62;
    return {{
        {spec.usesShadowLeading ? palette.shadow() : palette.abyss(), 0},
        {palette.abyss(), middle},
        {spec.usesShadowTrailing ? palette.shadow() : palette.abyss(), 1},
    }};
}

std::array<DovuRegionalGlowLobe, 4> lobes(DovuBackgroundAtmosphere atmosphere) {
    switch (atmosphere) {
    case DovuBackgroundAtmosphere::automatic:
    case DovuBackgroundAtmosphere::sidebarBloom:
        return {Lobe{Role::abyssShadow, {0.84, 0.14}, 0.44, 0.44, 0.74, false},
                Lobe{Role::primaryBloom, {0.06, 0.34}, 0.34, 0.44, 0.70, true},
                Lobe{Role::secondaryBloom, {0.95, 0.68}, 0.32, 0.42, 0.66, true},
                Lobe{Role::ambientLift, {0.10, 0.86}, 0.28, 0.30, 0.42, true}};
    case DovuBackgroundAtmosphere::auroraCanopy:
        return {Lobe{Role::abyssShadow, {0.48, 0.88}, 0.42, 0.38, 0.72, false},
                Lobe{Role::primaryBloom, {0.08, 0.22}, 0.36, 0.40, 0.68, true},
                Lobe{Role::secondaryBloom, {0.94, 0.74}, 0.34, 0.42, 0.66, true},
                Lobe{Role::ambientLift, {0.90, 0.18}, 0.26, 0.28, 0.40, true}};
    case DovuBackgroundAtmosphere::horizonDrift:
        return {Lobe{Role::abyssShadow, {0.52, 0.12}, 0.46, 0.38, 0.74, false},
                Lobe{Role::primaryBloom, {0.08, 0.78}, 0.36, 0.42, 0.70, true},
                Lobe{Role::secondaryBloom, {0.94, 0.72}, 0.34, 0.42, 0.66, true},
                Lobe{Role::ambientLift, {0.06, 0.24}, 0.26, 0.30, 0.40, true}};
    case DovuBackgroundAtmosphere::cornerSanctuary:
        return {Lobe{Role::abyssShadow, {0.5, 0.5}, 0.38, 0.38, 0.70, false},
                Lobe{Role::primaryBloom, {0.06, 0.24}, 0.34, 0.42, 0.70, true},
                Lobe{Role::secondaryBloom, {0.95, 0.78}, 0.34, 0.42, 0.68, true},
                Lobe{Role::ambientLift, {0.95, 0.24}, 0.26, 0.30, 0.42, true}};
    case DovuBackgroundAtmosphere::stageSpotlight:
        return {Lobe{Role::abyssShadow, {0.52, 0.28}, 0.40, 0.38, 0.70, false},
                Lobe{Role::primaryBloom, {0.06, 0.48}, 0.34, 0.44, 0.70, true},
                Lobe{Role::secondaryBloom, {0.95, 0.34}, 0.34, 0.42, 0.68, true},
                Lobe{Role::ambientLift, {0.88, 0.88}, 0.30, 0.28, 0.42, true}};
    }
    return lobes(DovuBackgroundAtmosphere::sidebarBloom);
}

platform::ui::Color roleColor(DovuGlowColorRole role, const DovuAtmospherePalette& palette) {
    switch (role) {
    case Role::primaryBloom:
        return palette.primaryBloom();
    case Role::secondaryBloom:
        return palette.secondaryBloom();
    case Role::ambientLift:
        return palette.ambientLift();
    case Role::abyssShadow:
        return palette.abyss();
    }
    return palette.abyss();
}

platform::ui::Gradient radialFalloff(platform::ui::Color color, double peak) {
    const double clampedPeak = std::clamp(peak, 0.0, 1.0);
    platform::ui::Gradient gradient;
    for (std::size_t index = 0; index < falloffLocations.size(); ++index) {
        gradient.stops.push_back({color.opacity(clampedPeak * falloffWeights[index]), falloffLocations[index]});
    }
    return gradient;
}

double drawnPeakOpacity(const DovuRegionalGlowLobe& lobe, double intensity) {
    return lobe.scalesWithIntensity ? std::min(lobe.peakOpacity * intensity, 0.92) : lobe.peakOpacity;
}

DovuOceanDriftAmplitude driftAmplitude(const DovuRegionalGlowLobe& lobe) {
    if (!lobe.scalesWithIntensity) {
        return {0.035, 0.03};
    }
    // A lobe near a side edge moves mostly vertically.
    if (lobe.center.x >= 0.82 || lobe.center.x <= 0.18) {
        return {0.085, 0.28};
    }
    return {0.24, 0.11};
}

double driftDuration(int index) {
    return 9 + 2.5 * index;
}

platform::Point driftPosition(const DovuRegionalGlowLobe& lobe, int index, platform::Point base, platform::Size canvas,
                              double theta) {
    const double phi = 1.65 * index;
    const auto amplitude = driftAmplitude(lobe);
    return {base.x +
                canvas.width * amplitude.x * (0.76 * std::sin(phi + theta) + 0.24 * std::cos(2 * theta - 0.7 * phi)),
            base.y + canvas.height * amplitude.y *
                         (0.78 * std::cos(1.1 * phi + theta) + 0.22 * std::sin(0.6 * phi + 2 * theta))};
}

platform::Size driftScale(const DovuRegionalGlowLobe& lobe, int index, double t) {
    const double s = lobe.scalesWithIntensity ? 0.18 : 0.04;
    const double duration = 0.82 * driftDuration(index);
    return {keyframed({1, 1 + s, 1, 1 - 0.82 * s, 1}, t, duration),
            keyframed({1, 1 - 0.72 * s, 1, 1 + 0.84 * s, 1}, t, duration)};
}

double driftBreath(const DovuRegionalGlowLobe& lobe, int index, double t) {
    if (!lobe.scalesWithIntensity) {
        return 1;
    }
    const double v = lobe.role == Role::ambientLift ? 0.34 : 0.22;
    return keyframed({1, 1 - 0.45 * v, 1 - v, 1 - 0.45 * v, 1}, t, 0.7 * driftDuration(index));
}

DovuRegionalGlowLobe animatedLobe(const DovuRegionalGlowLobe& lobe, int index, double t, DovuBackgroundMotion motion) {
    if (motion == DovuBackgroundMotion::staticMotion) {
        return lobe;
    }
    const double phi = 1.65 * index;
    auto moved = lobe;
    if (!lobe.scalesWithIntensity) {
        moved.center.x += 0.03 * std::sin(0.34 * t + phi);
        moved.center.y += 0.03 * std::cos(0.28 * t + 1.2 * phi);
        return moved;
    }
    const double r = 0.68 - 0.11 * (index % 3);
    const bool central = lobe.center.x > 0.2 && lobe.center.x < 0.8;
    moved.center.x += (0.76 * std::sin(phi + t * r) + 0.24 * std::cos(t * 0.62 * r - phi)) * (central ? 0.22 : 0.08);
    moved.center.y +=
        (0.74 * std::cos(1.1 * phi + t * 0.92 * r) + 0.26 * std::sin(phi + t * 1.45 * r)) * (central ? 0.10 : 0.26);
    const double a = std::sin(0.55 * t + 1.5 * phi);
    moved.radiusX *= 1 + 0.15 * a;
    moved.radiusY *= 1 - 0.11 * a;
    const double b = std::sin(0.72 * t + phi);
    moved.peakOpacity = std::min(lobe.peakOpacity * (1 + b * (lobe.role == Role::ambientLift ? 0.24 : 0.14)), 0.82);
    return moved;
}

} // namespace DovuAtmosphereComposer
} // namespace dovu
