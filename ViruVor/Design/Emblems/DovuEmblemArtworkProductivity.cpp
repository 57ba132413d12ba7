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

void drawDovuWake(Canvas& c, const DovuEmblemTone& t) {
    t.accent().stroke(c, polyline({{40, 23}, {40, 33}}), 3.6);
    t.accent().stroke(c, polyline({{50, 20}, {50, 33}}), 3.6);
    t.accent().stroke(c, polyline({{60, 23}, {60, 33}}), 3.6);
    t.primary().stroke(c, roundedRect(61, 44, 13, 16, 6), 4.2);
    t.primary().fill(c, roundedRect(25, 39, 42, 29, 9));
    t.mid().fill(c, roundedRect(21, 72, 50, 5.2, 2.6));
}

void drawDovuTweak(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(23, 25, 54, 20, 10));
    t.cutout(1).fillEllipse(c, circle({67, 35}, 14.4));
    t.accent().fillEllipse(c, circle({67, 35}, 6.4));
    t.primaryAlpha(0.32).fill(c, roundedRect(23, 55, 54, 20, 10));
    t.cutout(1).fillEllipse(c, circle({33, 65}, 14.4));
}

void drawDovuTools(Canvas& c, const DovuEmblemTone& t) {
    t.accent().stroke(c, polyline({{29, 29}, {71, 71}}), 6.5);
    t.accent().fillEllipse(c, {23.5, 23.5, 11, 11});
    t.cutout(1).stroke(c, polyline({{43, 57}, {57, 43}}), 11);
    t.primary().stroke(c, polyline({{29, 71}, {66, 34}}), 7.8);
    t.primary().fillEllipse(c, {56.5, 22.5, 21, 21});
    c.save();
    c.translate(67, 33);
    c.rotate(platform::ui::Angle::degrees(-45));
    t.cutout(1).fill(c, roundedRect(2, -4.2, 12, 8.4, 2));
    c.restore();
}

void drawDovuUpdate(Canvas& c, const DovuEmblemTone& t) {
    t.primary().strokeArc(c, {50, 50}, 24, -42, 242, 5.2);
    Path head;
    head.moveTo({72.5, 25.5});
    head.lineTo({73.5, 38.5});
    head.lineTo({60.8, 35.2});
    head.close();
    t.primary().fill(c, head);
    t.accent().stroke(c, polyline({{50, 62}, {50, 39}}), 5);
    t.accent().stroke(c, polyline({{41, 47}, {50, 37.5}, {59, 47}}), 5);
}

void drawDovuZip(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(23, 24, 54, 15, 5));
    t.mid().fill(c, roundedRect(23, 42.5, 54, 15, 5));
    t.primary().fill(c, roundedRect(23, 61, 54, 15, 5));
    haloCut(c, t, roundedRect(41, 20, 18, 60, 5.5));
    t.accent().fill(c, roundedRect(43, 22, 14, 56, 4));
    t.cutout(1).fill(c, roundedRect(46.5, 44.5, 7, 11, 2.5));
}

void drawRezuZove(Canvas& c, const DovuEmblemTone& t) {
    constexpr double angles[] = {-90, -30, 30, 90, 150, 210};
    const auto end = [](double degrees) { return onCircle({50, 50}, 23.5, degrees); };
    for (const double angle : angles) {
        t.mid().stroke(c, polyline({{50, 50}, end(angle)}), 3);
    }
    for (std::size_t index = 0; index < std::size(angles); ++index) {
        const Point at = end(angles[index]);
        (index % 2 == 0 ? t.primary() : t.accent()).fillEllipse(c, {at.x - 5.5, at.y - 5.5, 11, 11});
    }
    t.primary().fillEllipse(c, {40.5, 40.5, 19, 19});
    t.cutout(1).fillEllipse(c, {46.2, 46.2, 7.6, 7.6});
}

void drawDovuMail(Canvas& c, const DovuEmblemTone& t) {
    midOrAccent(t).fill(c, roundedRect(30, 22, 40, 20, 5));
    haloCut(c, t, roundedRect(20, 30, 60, 44, 10));
    t.primary().fill(c, roundedRect(22, 32, 56, 40, 8));
    t.cutout(1).stroke(c, polyline({{26, 39}, {50, 56}, {74, 39}}), 3.6);
}

void drawDovuSheet(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(22, 24, 56, 13, 5));
    t.mid().fill(c, roundedRect(22, 41, 26, 15, 4.5));
    t.accent().fill(c, roundedRect(52, 41, 26, 15, 4.5));
    t.primaryAlpha(0.28).fill(c, roundedRect(22, 60, 26, 15, 4.5));
    t.mid().fill(c, roundedRect(52, 60, 26, 15, 4.5));
}

void drawDovuFinder(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(22, 24, 24, 16, 5));
    t.mid().fill(c, roundedRect(22, 31, 56, 14, 6));
    t.primary().fill(c, roundedRect(22, 38, 26.5, 38, 6.5));
    t.primaryAlpha(0.75).fill(c, roundedRect(51.5, 38, 26.5, 38, 6.5));
    t.onPrimaryAccent().fill(c, roundedRect(57, 50, 15, 4.2, 2.1));
    t.cutout(0.7).fill(c, roundedRect(57, 59, 11, 4.2, 2.1));
}

Path bubbleTail(Point base, Point tip, double width) {
    Path tail;
    tail.moveTo({base.x - width / 2, base.y});
    tail.lineTo({base.x + width / 2, base.y});
    tail.lineTo(tip);
    tail.close();
    return tail;
}

void drawDovuOmni(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(38, 24, 40, 30, 11));
    t.mid().fill(c, bubbleTail({66, 52}, {74, 62}, 10));
    haloCut(c, t, roundedRect(19, 35, 48, 36, 13));
    t.primary().fill(c, roundedRect(21, 37, 44, 32, 11));
    t.primary().fill(c, bubbleTail({33, 67}, {25, 77}, 10));
    t.cutout(0.88).fillEllipse(c, circle({33, 53}, 6.8));
    t.onPrimaryAccent().fillEllipse(c, circle({43, 53}, 6.8));
    t.cutout(0.88).fillEllipse(c, circle({53, 53}, 6.8));
    haloCut(c, t, ellipse(circle({75, 25}, 18.4)));
    t.accent().fillEllipse(c, circle({75, 25}, 14));
}

void checkBadge(Canvas& c, const DovuEmblemTone& t, Point centre, double diameter, double width) {
    haloCut(c, t, ellipse(circle(centre, diameter + 4.4)));
    t.accent().fillEllipse(c, circle(centre, diameter));
    const double u = diameter / 24;
    t.cutout(1).stroke(c,
                       polyline({{centre.x - 5.5 * u, centre.y + 0.5 * u},
                                 {centre.x - 1.5 * u, centre.y + 4.5 * u},
                                 {centre.x + 5.5 * u, centre.y - 4 * u}}),
                       width);
}

void drawDovuUDF(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(32, 19, 46, 54, 7));
    haloCut(c, t, roundedRect(20, 25, 50, 61, 9));
    t.primary().fill(c, roundedRect(22, 27, 46, 57, 7));
    t.onPrimaryAccent().fill(c, roundedRect(29, 34, 20, 6, 3));
    t.cutout(0.84).fill(c, roundedRect(29, 46, 32, 4.2, 2.1));
    t.cutout(0.72).fill(c, roundedRect(29, 55, 26, 4.2, 2.1));
    t.cutout(0.6).fill(c, roundedRect(29, 64, 18, 4.2, 2.1));
    checkBadge(c, t, {68, 72}, 24, 3.3);
}

void drawDovuTIF(Canvas& c, const DovuEmblemTone& t) {
    t.primaryAlpha(0.3).fill(c, roundedRect(34, 18, 44, 48, 6.5));
    t.mid().fill(c, roundedRect(28, 24, 44, 48, 6.5));
    haloCut(c, t, roundedRect(20, 28, 48, 52, 8.5));
    t.primary().fill(c, roundedRect(22, 30, 44, 48, 6.5));
    t.onPrimaryAccent().fillEllipse(c, circle({33, 42}, 8));
    Path mountains;
    mountains.moveTo({26, 72});
    mountains.lineTo({37, 56});
    mountains.lineTo({45, 65});
    mountains.lineTo({53, 58});
    mountains.lineTo({60, 72});
    mountains.close();
    t.cutout(0.84).fill(c, mountains);
    const Point badge{69, 70};
    haloCut(c, t, ellipse(circle(badge, 26.8)));
    t.accent().fillEllipse(c, circle(badge, 22.4));
    t.cutout(1).fill(c, roundedRect(63.5, 64.5, 11, 2.5, 1.25));
    t.cutout(0.88).fill(c, roundedRect(63.5, 68.75, 8.5, 2.5, 1.25));
    t.cutout(0.75).fill(c, roundedRect(63.5, 73, 11, 2.5, 1.25));
}

void drawDovuClone(Canvas& c, const DovuEmblemTone& t) {
    t.primaryAlpha(0.28).fill(c, roundedRect(38, 18, 42, 42, 10.5));
    haloCut(c, t, roundedRect(29, 25, 46, 46, 12));
    t.mid().fill(c, roundedRect(31, 27, 42, 42, 10.5));
    haloCut(c, t, roundedRect(22, 34, 46, 46, 12));
    t.primary().fill(c, roundedRect(24, 36, 42, 42, 10.5));
    t.cutout(0.86).fill(c, roundedRect(32, 45, 11.5, 24, 3.4));
    t.onPrimaryAccent().fill(c, roundedRect(47, 45, 11.5, 24, 3.4));
    const Point badge{70, 70};
    haloCut(c, t, ellipse(circle(badge, 27.2)));
    t.accent().fillEllipse(c, circle(badge, 22.8));
    t.cutout(1).fill(c, roundedRect(badge.x - 5.8, badge.y - 1.6, 11.6, 3.2, 1.6));
    t.cutout(1).fill(c, roundedRect(badge.x - 1.6, badge.y - 5.8, 3.2, 11.6, 1.6));
}

void drawDovuOffice(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(22, 20, 42, 54, 8));
    haloCut(c, t, roundedRect(34, 28, 46, 56, 10));
    t.primary().fill(c, roundedRect(36, 30, 42, 52, 8));
    t.cutout(0.9).fill(c, roundedRect(43, 40, 28, 4.2, 2.1));
    t.cutout(0.74).fill(c, roundedRect(43, 49, 22, 4.2, 2.1));
    t.cutout(0.74).fill(c, roundedRect(43, 58, 28, 4.2, 2.1));
    t.onPrimaryAccent().fill(c, roundedRect(43, 69, 16, 5.5, 2.75));
    t.onPrimaryAccent().fillEllipse(c, circle({66, 71.75}, 8.4));
}

void drawDovuLabel(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(20, 27, 60, 46, 9.5));
    t.cutout(1).fillEllipse(c, circle({31, 50}, 10.4));
    t.cutout(0.92).fill(c, roundedRect(42, 36, 4.5, 28, 1.5));
    t.cutout(0.78).fill(c, roundedRect(50, 36, 3.2, 28, 1.5));
    t.cutout(0.92).fill(c, roundedRect(57, 36, 6, 28, 1.5));
    t.onPrimaryAccent().fill(c, roundedRect(67, 36, 6.5, 28, 1.5));
}

void drawDovuFeed(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(26, 18, 54, 48, 10.5));
    haloCut(c, t, roundedRect(18, 28, 58, 56, 12.5));
    t.primary().fill(c, roundedRect(20, 30, 54, 52, 10.5));
    t.onPrimaryAccent().fillEllipse(c, circle({33, 68}, 10.4));
    t.cutout(0.95).strokeArc(c, {33, 68}, 16.5, -90, 0, 5.2);
    t.cutout(0.76).strokeArc(c, {33, 68}, 28.5, -90, 0, 5.2);
    const Point dot{74, 29};
    haloCut(c, t, ellipse(circle(dot, 20.8)));
    t.accent().fillEllipse(c, circle(dot, 16.4));
    Path sparkle;
    for (int point = 0; point < 8; ++point) {
        const double radius = point % 2 == 0 ? 5.6 : 1.8;
        const Point at = onCircle(dot, radius, -90 + point * 45);
        point == 0 ? sparkle.moveTo(at) : sparkle.lineTo(at);
    }
    sparkle.close();
    t.cutout(1).fill(c, sparkle);
}

void drawDovuBar(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(16, 24, 68, 17, 6.5));
    t.cutout(1).fill(c, roundedRect(41, 23, 18, 9.5, 3.8));
    t.cutout(0.84).fill(c, roundedRect(22, 30, 13, 4.5, 2.25));
    t.onPrimaryAccent().fillEllipse(c, {61.9, 29.4, 6.2, 6.2});
    t.cutout(0.92).fillEllipse(c, {71.4, 29.4, 6.2, 6.2});
    t.accent().stroke(c, polyline({{50, 44.5}, {50, 51.5}}), 3.8);
    t.mid().fill(c, roundedRect(20, 52, 60, 24, 8.5));
    const Path inset = roundedRect(24, 55.5, 52, 17, 6.2);
    t.soft().fill(c, inset);
    t.primary().stroke(c, inset, 2.4);
    const DovuFlatPaint squares[] = {t.primary(), t.accent(), t.primary(), t.primaryAlpha(0.6)};
    const double xs[] = {29, 40.5, 52, 63.5};
    for (int index = 0; index < 4; ++index) {
        squares[index].fill(c, roundedRect(xs[index], 59.5, 8.5, 9, 2.8));
    }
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
    case dovuWake:
        drawDovuWake(canvas, tone);
        return true;
    case dovuTweak:
        drawDovuTweak(canvas, tone);
        return true;
    case dovuTools:
        drawDovuTools(canvas, tone);
        return true;
    case dovuUpdate:
        drawDovuUpdate(canvas, tone);
        return true;
    case dovuZip:
        drawDovuZip(canvas, tone);
        return true;
    case rezuZove:
        drawRezuZove(canvas, tone);
        return true;
    case dovuMail:
        drawDovuMail(canvas, tone);
        return true;
    case dovuSheet:
        drawDovuSheet(canvas, tone);
        return true;
    case dovuFinder:
        drawDovuFinder(canvas, tone);
        return true;
    case dovuOmni:
        drawDovuOmni(canvas, tone);
        return true;
    case dovuUDF:
        drawDovuUDF(canvas, tone);
        return true;
    case dovuTIF:
        drawDovuTIF(canvas, tone);
        return true;
    case dovuClone:
        drawDovuClone(canvas, tone);
        return true;
    case dovuOffice:
        drawDovuOffice(canvas, tone);
        return true;
    case dovuLabel:
        drawDovuLabel(canvas, tone);
        return true;
    case dovuFeed:
        drawDovuFeed(canvas, tone);
        return true;
    case dovuBar:
        drawDovuBar(canvas, tone);
        return true;
    default:
        return false;
    }
}

} // namespace dovu
