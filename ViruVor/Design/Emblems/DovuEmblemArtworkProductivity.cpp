#include "ViruVor/Design/Emblems/DovuEmblemArtworkProductivity.hpp"

#include "ViruVor/Design/Emblems/DovuEmblemPaths.hpp"

namespace dovu {

using namespace emblem;

namespace {

void drawDovuDesk(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(23, 23, 32, 24.5, 6));
    t.cutout(0.65).fill(c, roundedRect(28, 28.5, 15, 3.2, 1.6));
    t.accent().fill(c, roundedRect(59, 23, 18, 24.5, 6));
    t.mid().fill(c, roundedRect(23, 52.5, 18, 24.5, 6));
    t.mid().fill(c, roundedRect(45, 52.5, 32, 24.5, 6));
    t.cutout(0.65).fill(c, roundedRect(50, 58, 18, 3.2, 1.6));
}

void drawFennickPro(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(22, 26, 36, 30, 7));
    t.primary().fill(c, roundedRect(34, 40, 42, 36, 7));
    t.cutout(0.75).fill(c, roundedRect(41, 51, 26, 4.2, 2.1));
    t.cutout(0.6).fill(c, roundedRect(41, 61, 17, 4.2, 2.1));
    t.accent().fill(c, roundedRect(62, 22, 16, 16, 5));
    t.cutout(1).stroke(c, polyline({{65.5, 30}, {74, 30}}), 2.6);
    t.cutout(1).stroke(c, polyline({{70.5, 26.5}, {74, 30}, {70.5, 33.5}}), 2.6);
}

void drawVantrel(Canvas& c, const DovuEmblemTone& t) {
    const Rect outer{25, 25, 50, 50};
    t.soft().fillEllipse(c, outer);
    t.primary().strokeEllipse(c, outer, 4.5);
    t.mid().fillEllipse(c, circle({50, 50}, 25));
    t.primary().fillEllipse(c, circle({50, 50}, 11));
    const Path slash = polyline({{27, 73}, {73, 27}});
    t.cutout(1).stroke(c, slash, 8.6);
    primaryOrAccent(t).stroke(c, slash, 4.4);
}

void drawCorvelle(Canvas& c, const DovuEmblemTone& t) {
    t.primaryAlpha(0.28).fill(c, roundedRect(30, 24, 40, 14, 5));
    t.mid().fill(c, roundedRect(26, 33, 48, 17, 6));
    t.primary().fill(c, roundedRect(22, 45, 56, 31, 8));
    t.onPrimaryAccent().fill(c, roundedRect(38, 57, 24, 5.5, 2.75));
}

void drawBrixlo(Canvas& c, const DovuEmblemTone& t) {
    const Path field = roundedRect(22, 23, 56, 20, 7);
    t.soft().fill(c, field);
    t.primary().stroke(c, field, 3);
    t.primary().fill(c, roundedRect(29, 30.5, 22, 5, 2.5));
    t.accent().fill(c, roundedRect(55, 28, 2.8, 10, 1.4));
    t.primary().fill(c, roundedRect(22, 50, 56, 9.5, 4.5));
    t.mid().fill(c, roundedRect(22, 65, 36, 9.5, 4.5));
    t.accent().fill(c, roundedRect(62, 65, 16, 9.5, 4.5));
}

void drawPockard(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(34, 20, 32, 28, 6));
    const auto arrow = primaryOrAccent(t);
    arrow.stroke(c, polyline({{50, 30}, {50, 58}}), 4.2);
    arrow.stroke(c, polyline({{42, 50}, {50, 58}, {58, 50}}), 4.2);
    Path tray;
    tray.moveTo({26, 56});
    tray.lineTo({26, 70});
    tray.cubicTo({26, 73.3}, {28.7, 76}, {32, 76});
    tray.lineTo({68, 76});
    tray.cubicTo({71.3, 76}, {74, 73.3}, {74, 70});
    tray.lineTo({74, 56});
    t.primary().stroke(c, tray, 5.5);
}

void drawDovuLaunch(Canvas& c, const DovuEmblemTone& t) {
    for (const Point corner : {Point{25, 25}, Point{58, 25}, Point{25, 58}, Point{58, 58}}) {
        t.primary().stroke(c, roundedRect(corner.x, corner.y, 17, 17, 6.5), 4.6);
    }
    const Path centre = roundedRect(42, 42, 16, 16, 3.5);
    midOrAccent(t).fill(c, centre);
    t.primary().stroke(c, centre, 4.6);
}

void drawDovuClip(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(26, 26, 48, 51, 8));
    haloCut(c, t, roundedRect(35, 18, 30, 15, 7));
    t.accent().fill(c, roundedRect(37, 20, 26, 11, 5.5));
    t.cutout(0.85).fill(c, roundedRect(44, 23.5, 12, 4, 2));
    t.cutout(0.7).fill(c, roundedRect(35, 44, 30, 4.2, 2.1));
    t.cutout(0.55).fill(c, roundedRect(35, 54, 24, 4.2, 2.1));
    t.cutout(0.55).fill(c, roundedRect(35, 64, 18, 4.2, 2.1));
}

void drawDovuPad(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(25, 22, 50, 56, 8.5));
    t.cutout(0.75).fill(c, roundedRect(33, 32, 34, 4.2, 2.1));
    t.cutout(0.55).fill(c, roundedRect(33, 42, 26, 4.2, 2.1));
    t.cutout(0.9).fill(c, roundedRect(33, 57, 14, 4.2, 2.1));
    t.cutout(0.9).fill(c, roundedRect(33, 65, 10, 4.2, 2.1));
    t.onPrimaryAccent().fill(c, roundedRect(54, 55, 13, 14, 3.5));
}

void drawDovuNotePlus(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(25, 22, 46, 54, 8));
    t.cutout(0.72).fill(c, roundedRect(33, 34, 28, 4.2, 2.1));
    t.cutout(0.56).fill(c, roundedRect(33, 44, 22, 4.2, 2.1));
    t.cutout(0.56).fill(c, roundedRect(33, 54, 15, 4.2, 2.1));
    haloCut(c, t, roundedRect(52, 52, 28, 28, 8.5));
    t.accent().fill(c, roundedRect(54, 54, 24, 24, 7));
    t.cutout(1).stroke(c, polyline({{66, 60.5}, {66, 71.5}}), 3.4);
    t.cutout(1).stroke(c, polyline({{60.5, 66}, {71.5, 66}}), 3.4);
}

void drawDovuFind(Canvas& c, const DovuEmblemTone& t) {
    t.primary().stroke(c, polyline({{59, 59}, {75, 75}}), 7.5);
    const Rect lens{25, 25, 40, 40};
    t.soft().fillEllipse(c, lens);
    t.primary().strokeEllipse(c, lens, 5.5);
    t.accent().strokeArc(c, {45, 45}, 11.5, 210, 270, 3.6);
}

void drawDovuFlow(Canvas& c, const DovuEmblemTone& t) {
    Path upper;
    upper.moveTo({38, 50});
    upper.cubicTo({50, 50}, {49, 34}, {61, 34});
    Path lower;
    lower.moveTo({38, 50});
    lower.cubicTo({50, 50}, {49, 66}, {61, 66});
    t.mid().stroke(c, upper, 4);
    t.mid().stroke(c, lower, 4);
    t.primary().fill(c, roundedRect(22, 40, 20, 20, 6));
    t.accent().fill(c, roundedRect(58, 24, 20, 20, 6));
    t.primary().fill(c, roundedRect(58, 56, 20, 20, 6));
}

void drawDovuStage(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(22, 24, 26, 52, 6.5));
    t.accent().fill(c, roundedRect(52, 24, 26, 24, 6.5));
    t.mid().fill(c, roundedRect(52, 52, 26, 24, 6.5));
}

void drawDovuTab(Canvas& c, const DovuEmblemTone& t) {
    t.primaryAlpha(0.26).fill(c, roundedRect(34, 20, 46, 34, 7));
    t.mid().fill(c, roundedRect(28, 29, 46, 34, 7));
    t.primary().fill(c, roundedRect(22, 38, 46, 38, 7.5));
    t.onPrimaryAccent().fill(c, roundedRect(27, 43, 36, 6, 3));
    t.cutout(0.7).fill(c, roundedRect(27, 57, 26, 4.2, 2.1));
}

void drawDovuPop(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(22, 22, 56, 22, 11));
    t.cutout(1).fillEllipse(c, circle({38, 33}, 6.8));
    t.onPrimaryAccent().fillEllipse(c, circle({50, 33}, 6.8));
    t.cutout(1).fillEllipse(c, circle({62, 33}, 6.8));
    Path pointer;
    pointer.moveTo({43, 43});
    pointer.lineTo({57, 43});
    pointer.lineTo({50, 51});
    pointer.close();
    t.primary().fill(c, pointer);
    t.mid().fill(c, roundedRect(22, 57, 56, 8, 4));
    t.accent().fill(c, roundedRect(22, 69, 38, 8, 4));
}

void drawDovuNotch(Canvas& c, const DovuEmblemTone& t) {
    const Path display = roundedRect(21, 26, 58, 44, 8.5);
    t.soft().fill(c, display);
    t.primary().stroke(c, display, 3.2);
    t.primary().fill(c, roundedRect(34, 26, 32, 12.5, 5.5));
    t.onPrimaryAccent().fillEllipse(c, {40.4, 29.9, 5.2, 5.2});
    t.cutout(0.85).fill(c, roundedRect(49, 30.8, 10.5, 3.4, 1.7));
    t.mid().fill(c, roundedRect(35, 74, 30, 4.2, 2.1));
}

void drawDovuFocus(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(43, 21, 14, 5.5, 2.75));
    const Rect dial{27, 30, 46, 46};
    t.soft().fillEllipse(c, dial);
    t.mid().strokeEllipse(c, dial, 4.8);
    primaryOrAccent(t).strokeArc(c, {50, 53}, 23, -90, 35, 5.2);
    t.primary().stroke(c, polyline({{50, 53}, {50, 39}}), 3.8);
    t.primary().stroke(c, polyline({{50, 53}, {60, 58}}), 3.6);
    t.accent().fillEllipse(c, circle({50, 53}, 7));
}

void drawDovuTask(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(32, 20, 44, 50, 7));
    haloCut(c, t, roundedRect(24, 28, 46, 54, 9));
    t.primary().fill(c, roundedRect(26, 30, 42, 50, 7));
    const DovuFlatPaint dots[] = {t.onPrimaryAccent(), t.cutout(0.75), t.cutout(0.55)};
    const DovuFlatPaint lines[] = {t.cutout(0.88), t.cutout(0.72), t.cutout(0.55)};
    const double lengths[] = {23, 19, 13};
    for (int row = 0; row < 3; ++row) {
        const double y = 42 + row * 11;
        dots[row].fillEllipse(c, circle({34.5, y}, 6.8));
        lines[row].fill(c, roundedRect(41, y - 2.1, lengths[row], 4.2, 2.1));
    }
    const Point badge{66, 70};
    haloCut(c, t, ellipse(circle(badge, 24.4 + 4.4)));
    t.accent().fillEllipse(c, circle(badge, 24.4));
    t.cutout(1).stroke(c, polyline({{60.5, 70.5}, {64.5, 74.5}, {71.5, 66}}), 3.4);
}

} // namespace

bool DovuEmblemArtworkProductivity::draw(DovuAppIdentity identity, Canvas& canvas, const DovuEmblemTone& tone) {
    using enum DovuAppIdentity;
    switch (identity) {
    case dovuDesk:
        drawDovuDesk(canvas, tone);
        return true;
    case fennickPro:
        drawFennickPro(canvas, tone);
        return true;
    case vantrel:
        drawVantrel(canvas, tone);
        return true;
    case corvelle:
        drawCorvelle(canvas, tone);
        return true;
    case brixlo:
        drawBrixlo(canvas, tone);
        return true;
    case pockard:
        drawPockard(canvas, tone);
        return true;
    case dovuLaunch:
        drawDovuLaunch(canvas, tone);
        return true;
    case dovuClip:
        drawDovuClip(canvas, tone);
        return true;
    case dovuPad:
        drawDovuPad(canvas, tone);
        return true;
    case dovuNotePlus:
        drawDovuNotePlus(canvas, tone);
        return true;
    case dovuFind:
        drawDovuFind(canvas, tone);
        return true;
    case dovuFlow:
        drawDovuFlow(canvas, tone);
        return true;
    case dovuStage:
        drawDovuStage(canvas, tone);
        return true;
    case dovuTab:
        drawDovuTab(canvas, tone);
        return true;
    case dovuPop:
        drawDovuPop(canvas, tone);
        return true;
    case dovuNotch:
        drawDovuNotch(canvas, tone);
        return true;
    case dovuFocus:
        drawDovuFocus(canvas, tone);
        return true;
    case dovuTask:
        drawDovuTask(canvas, tone);
        return true;
    default:
        return false;
    }
}

} // namespace dovu
