#include "DovuNotchApp/Views/Island/NotchVariableColorSymbol.hpp"

#include "Platform/UI/Animation/Timeline.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace notch {

using namespace platform::ui;
using platform::Rect;
using platform::Size;

namespace {

constexpr double sweepSeconds = 1.2;
// Width of the lit band, as a share of the symbol's width.
constexpr double bandShare = 0.45;
constexpr double restingOpacity = 0.35;

// The band moves a point at a time: the symbol is about as wide as its font is tall, so a band
// crossing it once a sweep moves that many points a sweep. Frames in between would draw the same
// pixels on a screen of one pixel a point.
TimelineSchedule stepPerPoint(const Font& font) {
    const double pointsPerSweep = (1 + bandShare) * std::max(font.size, 1.0);
    return TimelineSchedule::periodic(sweepSeconds / pointsPerSweep);
}

} // namespace

View variableColorSymbol(std::string name, Font font, Color color) {
    const std::optional<SymbolEntry> entry = lookupSymbol(name);
    const std::optional<char32_t> codepoint = entry ? std::optional<char32_t>(entry->codepoint) : std::nullopt;
    const TimelineSchedule schedule = stepPerPoint(font);
    // The symbol keeps its place unseen and a canvas over it draws it each frame: a frame lays out
    // the canvas alone and copies the symbol's images, the resting one whole and the lit one where
    // the band is.
    return Symbol(std::move(name))
        .font(font)
        .foreground(color.opacity(restingOpacity))
        .opacity(0)
        .overlay(KeyframeAnimator(
            {KeyframeTrack(0, {Keyframe{1, sweepSeconds}})}, KeyframeRepeat::forever,
            [codepoint, font, color](const std::vector<double>& values) {
                const double sweep = values.front();
                return CanvasView([=](Canvas& canvas, Size size) {
                           const Rect box{0, 0, size.width, size.height};
                           // At rest (reduced motion) the whole symbol is lit.
                           if (sweep >= 1) {
                               canvas.drawSymbol(codepoint, box, font.size, font.weight, color);
                               return;
                           }
                           // A lit band sweeps left to right over the resting symbol, lighting its
                           // parts in turn.
                           canvas.drawSymbol(codepoint, box, font.size, font.weight, color.opacity(restingOpacity));
                           const double bandEnd = sweep * (1 + bandShare);
                           const double left = std::clamp(bandEnd - bandShare, 0.0, 1.0) * size.width;
                           const double right = std::clamp(bandEnd, 0.0, 1.0) * size.width;
                           if (right <= left) {
                               return;
                           }
                           Path band;
                           band.addRect(Rect{left, 0, right - left, size.height});
                           canvas.clip(band);
                           canvas.drawSymbol(codepoint, box, font.size, font.weight, color);
                       })
                    .allowsHitTesting(false);
            },
            schedule))
        .testId("variableColorSymbol");
}

} // namespace notch
