#include "ViruVor/Design/Emblems/DovuEmblemArtworkMedia.hpp"

#include "ViruVor/Design/Emblems/DovuEmblemPaths.hpp"
#include "ViruVor/Design/Emblems/DovuFlatDraw.hpp"

#include <array>

#include <algorithm>

namespace dovu {

using namespace emblem;
using platform::ui::Color;

namespace {

// An arrow head at the end of an arc, pointing along the arc's direction of travel.
Path arcHead(Point centre, double radius, double endDegrees) {
    const Point tip = onCircle(centre, radius, endDegrees + 9);
    const Point outer = onCircle(centre, radius + 6, endDegrees - 5);
    const Point inner = onCircle(centre, radius - 6, endDegrees - 5);
    return polygon({tip, outer, inner});
}

struct Shades {
    DovuFlatPaint first;
    DovuFlatPaint second;
};

Color mixed(Color primary, double share) {
    const Color light = DovuEmblemTone::light;
    return {primary.red * share + light.red * (1 - share), primary.green * share + light.green * (1 - share),
            primary.blue * share + light.blue * (1 - share), 1};
}

double luma(Color color) {
    return 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
}

void drawDovuView(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(22, 25, 56, 50, 9));
    t.cutout(0.88).fill(c, polygon({{28, 69}, {44, 46}, {57, 69}}));
    t.cutout(0.54).fill(c, polygon({{47, 69}, {60, 52}, {72, 69}}));
    t.onPrimaryAccent().fillEllipse(c, {57.2, 32.2, 11.6, 11.6});
}

void drawDovuShot(Canvas& c, const DovuEmblemTone& t) {
    const auto marks = t.primary();
    marks.stroke(c, polyline({{24, 37}, {24, 24}, {37, 24}}), 4.6);
    marks.stroke(c, polyline({{63, 24}, {76, 24}, {76, 37}}), 4.6);
    marks.stroke(c, polyline({{76, 63}, {76, 76}, {63, 76}}), 4.6);
    marks.stroke(c, polyline({{37, 76}, {24, 76}, {24, 63}}), 4.6);
    t.mid().fillEllipse(c, circle({50, 50}, 28));
    primaryOrAccent(t).fillEllipse(c, circle({50, 50}, 15));
}

void drawDovuCam(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fillEllipse(c, {24, 24, 52, 52});
    for (int blade = 0; blade < 6; ++blade) {
        const double a = 60.0 * blade;
        t.cutout(1).stroke(c, polyline({onCircle({50, 50}, 10.5, a), onCircle({50, 50}, 25.5, a + 48)}), 2.6);
    }
    t.cutout(1).fillEllipse(c, {39.5, 39.5, 21, 21});
    t.accent().fillEllipse(c, {43.5, 43.5, 13, 13});
}

void drawDovuCut(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(21, 30, 21, 11, 3.4));
    t.primaryAlpha(0.38).fill(c, roundedRect(50, 30, 29, 11, 3.4));
    t.primaryAlpha(0.32).fill(c, roundedRect(21, 47, 29, 11, 3.4));
    t.primary().fill(c, roundedRect(58, 47, 21, 11, 3.4));
    t.primaryAlpha(0.24).fill(c, roundedRect(28, 66, 44, 8, 3));
    const auto playhead = primaryOrAccent(t);
    playhead.fill(c, roundedRect(44.5, 27, 3, 48, 1.5));
    playhead.fill(c, polygon({{40, 22}, {52, 22}, {46, 29}}));
}

void drawDovuPlay(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(21, 26, 58, 48, 9));
    t.cutout(1).fill(c, polygon({{44, 36}, {59, 46}, {44, 56}}));
    t.cutout(0.45).fill(c, roundedRect(29, 64, 42, 3.6, 1.8));
    t.onPrimaryAccent().fill(c, roundedRect(29, 64, 22, 3.6, 1.8));
}

void drawDovuConvert(Canvas& c, const DovuEmblemTone& t) {
    const Point centre{50, 50};
    t.primary().strokeArc(c, centre, 24, -145, -20, 5);
    t.primary().fill(c, arcHead(centre, 24, -20));
    t.mid().strokeArc(c, centre, 24, 35, 160, 5);
    t.mid().fill(c, arcHead(centre, 24, 160));
    t.accent().fill(c, polygon({{50, 40.5}, {59.5, 50}, {50, 59.5}, {40.5, 50}}));
}

void drawDovuPDF(Canvas& c, const DovuEmblemTone& t) {
    DovuFlatDraw::foldedSheet(c, t);
    t.cutout(0.55).fill(c, roundedRect(35, 46, 22, 4.2, 2.1));
    t.cutout(0.55).fill(c, roundedRect(35, 55, 30, 4.2, 2.1));
    t.cutout(0.55).fill(c, roundedRect(35, 64, 17, 4.2, 2.1));
}

void drawDovuRead(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(22, 27, 26, 46, 6));
    t.mid().fill(c, roundedRect(52, 27, 26, 46, 6));
    t.cutout(0.7).fill(c, roundedRect(28, 37, 14, 3.6, 1.8));
    t.cutout(0.55).fill(c, roundedRect(28, 45, 14, 3.6, 1.8));
    t.cutout(0.55).fill(c, roundedRect(28, 53, 10, 3.6, 1.8));
    primaryOrAccent(t).fill(c, polygon({{62, 27}, {70, 27}, {70, 48}, {66, 44}, {62, 48}}));
}

void drawDovuMixer(Canvas& c, const DovuEmblemTone& t) {
    const double xs[] = {29.8, 47.8, 65.8};
    const double levels[] = {33, 18, 39};
    const DovuFlatPaint fills[] = {t.accent(), t.primaryAlpha(0.8), t.accent()};
    constexpr double top = 25;
    constexpr double foot = top + 50;
    for (int index = 0; index < 3; ++index) {
        t.primaryAlpha(0.24).fill(c, roundedRect(xs[index], top, 4.4, 50, 2.2));
    }
    for (int index = 0; index < 3; ++index) {
        fills[index].fill(c, roundedRect(xs[index], foot - levels[index], 4.4, levels[index], 2.2));
    }
    for (int index = 0; index < 3; ++index) {
        const double centreX = xs[index] + 2.2;
        t.primary().fill(c, roundedRect(centreX - 7, foot - levels[index] - 3.7, 14, 7.4, 2.6));
    }
}

void drawDovuMusic(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(37, 34, 5.5, 38, 2.75));
    t.primary().fill(c, roundedRect(65, 27, 5.5, 37, 2.75));
    t.accent().fill(c, polygon({{37, 34}, {70.5, 27}, {70.5, 36}, {37, 43}}));
    t.primary().fillEllipse(c, circle({33.2, 70}, 17.6));
    t.primary().fillEllipse(c, circle({61.2, 62}, 17.6));
}

void drawDovuVoice(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(41.5, 22, 17, 30, 8.5));
    t.mid().strokeArc(c, {50, 46}, 15, 10, 170, 4.2);
    t.primary().stroke(c, polyline({{50, 61}, {50, 72}}), 4.2);
    t.primary().stroke(c, polyline({{41, 74}, {59, 74}}), 4.4);
    t.accent().fill(c, roundedRect(20, 38, 4.8, 18, 2.4));
    t.accent().fill(c, roundedRect(75.2, 38, 4.8, 18, 2.4));
}

void drawDovuWave(Canvas& c, const DovuEmblemTone& t) {
    struct Bar {
        double centreX;
        double height;
        bool strong;
    };
    constexpr Bar bars[] = {{24, 18, false}, {32.5, 32, true},  {41, 46, true}, {49.5, 38, false},
                            {58, 50, true},  {66.5, 28, false}, {75, 16, false}};
    for (const auto& bar : bars) {
        const double radius = std::min(5.2, bar.height) / 2;
        (bar.strong ? t.primary() : t.mid())
            .fill(c, roundedRect(bar.centreX - 2.6, 50 - bar.height / 2, 5.2, bar.height, radius));
    }
    primaryOrAccent(t).fill(c, roundedRect(48.1, 21, 2.8, 58, 1.4));
}

void drawDovuCanvas(Canvas& c, const DovuEmblemTone& t) {
    t.mid().stroke(c, polyline({{29, 32}, {71, 68}}), 2.6);
    Path curve;
    curve.moveTo({26, 71});
    curve.cubicTo({29, 32}, {71, 68}, {74, 29});
    t.primary().stroke(c, curve, 4.8);
    t.accent().fillEllipse(c, circle({29, 32}, 10.4));
    t.accent().fillEllipse(c, circle({71, 68}, 10.4));
    t.primary().fill(c, roundedRect(26 - 5.25, 71 - 5.25, 10.5, 10.5, 2.6));
    t.primary().fill(c, roundedRect(74 - 5.25, 29 - 5.25, 10.5, 10.5, 2.6));
}

void drawDovuPhoto(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(30, 23, 26, 10, 4));
    t.primary().fill(c, roundedRect(21, 30, 58, 41, 9));
    const Point lens{50, 50.5};
    t.cutout(1).fillEllipse(c, circle(lens, 27));
    t.primary().fillEllipse(c, circle(lens, 17.6));
    t.onPrimaryAccent().fillEllipse(c, circle(lens, 8.8));
    t.onPrimaryAccent().fillEllipse(c, circle({70, 38}, 5.6));
}

Shades derivedShades(const DovuEmblemTone& t, std::array<Color, 2> lightShades, double firstShare, double secondShare,
                     double glassSecond) {
    if (t.isWhiteGlass) {
        return {t.primaryAlpha(0.46), t.primaryAlpha(glassSecond)};
    }
    if (luma(t.primaryColor) > 0.72) {
        return {DovuFlatPaint::color(lightShades[0]), DovuFlatPaint::color(lightShades[1])};
    }
    return {DovuFlatPaint::color(mixed(t.primaryColor, firstShare)),
            DovuFlatPaint::color(mixed(t.primaryColor, secondShare))};
}

void drawDovuGameStudio(Canvas& c, const DovuEmblemTone& t) {
    const auto [first, second] =
        derivedShades(t, {Color::rgb8(95, 134, 194), Color::rgb8(66, 98, 150)}, 0.6, 0.42, 0.28);
    first.fill(c, polygon({{24.88526, 35.5}, {40.95869, 26.22}, {50, 31.44}, {33.92657, 40.72}}));
    second.fill(c, polygon({{40.95869, 26.22}, {50, 31.44}, {45.39563, 34.09833}}));
    first.fill(c, polygon({{24.88526, 35.5}, {33.92657, 40.72}, {33.92657, 59.28}, {24.88526, 64.5}}));
    first.fill(c, polygon({{24.88526, 64.5}, {33.92657, 59.28}, {50, 79}}));
    second.fill(c, polygon({{33.92657, 59.28}, {50, 68.56}, {50, 79}}));
    t.accent().fill(c, polygon({{40.95869, 44.78}, {50, 50}, {50, 60.44}, {40.95869, 55.22}}));
    t.primary().fill(
        c, polygon({{50, 21}, {75.11474, 35.5}, {50, 50}, {40.95869, 44.78}, {57.03213, 35.5}, {40.95869, 26.22}}));
    first.fill(c, polygon({{50, 50}, {75.11474, 35.5}, {75.11474, 45.94}, {59.04131, 55.22}}));
    second.fill(c, polygon({{75.11474, 45.94}, {66.07343, 59.28}, {66.07343, 51.16}}));
    first.fill(c, polygon({{75.11474, 45.94}, {75.11474, 64.5}, {66.07343, 59.28}}));
    t.primary().fill(
        c, polygon({{50, 50}, {59.04131, 55.22}, {59.04131, 63.34}, {66.07343, 59.28}, {75.11474, 64.5}, {50, 79}}));
}

void drawDovuTV(Canvas& c, const DovuEmblemTone& t) {
    const auto [first, second] =
        derivedShades(t, {Color::rgb8(112, 144, 196), Color::rgb8(126, 156, 206)}, 0.44, 0.56, 0.46);
    c.save();
    Path above;
    above.addRect({0, 0, 100, 31.5});
    c.clip(above);
    first.stroke(c, polyline({{41, 21.8}, {48.2, 31.8}}), 3.2);
    first.stroke(c, polyline({{59, 21.8}, {51.8, 31.8}}), 3.2);
    c.restore();
    t.primary().fill(c, roundedRect(19.5, 31.5, 61, 40.5, 7));
    t.cutout(1).fill(c, roundedRect(24.8, 36.8, 40.5, 29.9, 4.2));
    t.primary().fill(c, polygon({{40.2, 44.2}, {53.2, 51.75}, {40.2, 59.3}}));
    t.onPrimaryAccent().fill(c, roundedRect(69.2, 38.2, 6.2, 6.2, 3.1));
    for (const double y : {50.0, 55.5, 61.0}) {
        t.cutout(0.55).fill(c, roundedRect(69.2, y, 6.2, 2.5, 1.25));
    }
    second.fill(c, roundedRect(35.5, 76.2, 29, 3.8, 1.9));
}

void drawDovuStudio(Canvas& canvas, const DovuEmblemTone& tone) {
    DovuFlatDraw::displayFrame(canvas, tone);
    // Plain colours in either look: the studio mark has no holes.
    DovuFlatPaint::color(tone.primaryColor).fill(canvas, polygon({{44, 36.5}, {60, 44.5}, {44, 52.5}}));
    DovuFlatPaint::color(tone.accentColor).fillEllipse(canvas, {27.8, 30.3, 6.4, 6.4});
}

} // namespace

bool DovuEmblemArtworkMedia::draw(DovuAppIdentity identity, Canvas& canvas, const DovuEmblemTone& tone) {
    using enum DovuAppIdentity;
    switch (identity) {
    case dovuView:
        drawDovuView(canvas, tone);
        return true;
    case dovuShot:
        drawDovuShot(canvas, tone);
        return true;
    case dovuCam:
        drawDovuCam(canvas, tone);
        return true;
    case dovuStudio:
        drawDovuStudio(canvas, tone);
        return true;
    case dovuCut:
        drawDovuCut(canvas, tone);
        return true;
    case dovuPlay:
        drawDovuPlay(canvas, tone);
        return true;
    case dovuConvert:
        drawDovuConvert(canvas, tone);
        return true;
    case dovuPDF:
        drawDovuPDF(canvas, tone);
        return true;
    case dovuRead:
        drawDovuRead(canvas, tone);
        return true;
    case dovuMixer:
        drawDovuMixer(canvas, tone);
        return true;
    case dovuMusic:
        drawDovuMusic(canvas, tone);
        return true;
    case dovuVoice:
        drawDovuVoice(canvas, tone);
        return true;
    case dovuWave:
        drawDovuWave(canvas, tone);
        return true;
    case dovuCanvas:
        drawDovuCanvas(canvas, tone);
        return true;
    case dovuPhoto:
        drawDovuPhoto(canvas, tone);
        return true;
    case dovuGameStudio:
        drawDovuGameStudio(canvas, tone);
        return true;
    case dovuTV:
        drawDovuTV(canvas, tone);
        return true;
    default:
        return false;
    }
}

} // namespace dovu
