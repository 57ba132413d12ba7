#include "DovuNotchApp/Views/Island/NotchVariableColorSymbol.hpp"

#include "Platform/UI/Animation/Timeline.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <algorithm>

namespace notch {

using namespace platform::ui;
using platform::Rect;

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

// The part of the symbol's rectangle between two shares of its width (0 is the left edge).
Shape horizontalSlice(double from, double to) {
    return PathShape([from, to](const Rect& rect) {
        const double left = rect.x + std::clamp(from, 0.0, 1.0) * rect.width;
        const double right = rect.x + std::clamp(to, 0.0, 1.0) * rect.width;
        Path path;
        path.addRect(Rect{left, rect.y, std::max(0.0, right - left), rect.height});
        return path;
    });
}

} // namespace

View variableColorSymbol(std::string name, Font font, Color color) {
    const View lit = Symbol(name).font(font).foreground(color);
    const View resting = Symbol(name).font(font).foreground(color.opacity(restingOpacity));
    const TimelineSchedule schedule = stepPerPoint(font);
    return KeyframeAnimator(
               {KeyframeTrack(0, {Keyframe{1, sweepSeconds}})}, KeyframeRepeat::forever,
               [lit, resting](const std::vector<double>& values) {
                   const double sweep = values.front();
                   // At rest (reduced motion) the whole symbol is lit.
                   if (sweep >= 1) {
                       return lit;
                   }
                   // A lit band sweeps left to right, lighting the symbol's parts in turn.
                   const double bandEnd = sweep * (1 + bandShare);
                   const double bandStart = bandEnd - bandShare;
                   return ZStack({
                       lit.clip(horizontalSlice(bandStart, bandEnd)),
                       resting.clip(horizontalSlice(0, bandStart)),
                       resting.clip(horizontalSlice(bandEnd, 1)),
                   });
               },
               schedule)
        .testId("variableColorSymbol");
}

} // namespace notch
