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
    const View lit = Symbol(name).font(font).foreground(color);
    const View resting = Symbol(name).font(font).foreground(color.opacity(restingOpacity));
    const std::optional<SymbolEntry> entry = lookupSymbol(name);
    const std::optional<char32_t> codepoint = entry ? std::optional<char32_t>(entry->codepoint) : std::nullopt;
    const TimelineSchedule schedule = stepPerPoint(font);
    return KeyframeAnimator(
               {KeyframeTrack(0, {Keyframe{1, sweepSeconds}})}, KeyframeRepeat::forever,
               [lit, resting, codepoint, font, color](const std::vector<double>& values) {
                   const double sweep = values.front();
                   // At rest (reduced motion) the whole symbol is lit.
                   if (sweep >= 1) {
                       return lit;
                   }
                   // A lit band sweeps left to right over the resting symbol, lighting its parts in
                   // turn: drawn on a canvas, a frame lays out no more than the resting symbol.
                   const double bandEnd = sweep * (1 + bandShare);
                   const double bandStart = bandEnd - bandShare;
                   return resting.overlay(CanvasView([=](Canvas& canvas, Size size) {
                                              const double left = std::clamp(bandStart, 0.0, 1.0) * size.width;
                                              const double right = std::clamp(bandEnd, 0.0, 1.0) * size.width;
                                              if (right <= left) {
                                                  return;
                                              }
                                              Path band;
                                              band.addRect(Rect{left, 0, right - left, size.height});
                                              canvas.clip(band);
                                              canvas.drawSymbol(codepoint, Rect{0, 0, size.width, size.height},
                                                                font.size, font.weight, color);
                                          }).allowsHitTesting(false));
               },
               schedule)
        .testId("variableColorSymbol");
}

} // namespace notch
