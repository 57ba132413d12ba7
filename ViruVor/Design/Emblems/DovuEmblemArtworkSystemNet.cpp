#include "ViruVor/Design/Emblems/DovuEmblemArtworkSystemNet.hpp"

#include "ViruVor/Design/Emblems/DovuEmblemPaths.hpp"
#include "ViruVor/Design/Emblems/DovuFlatDraw.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace dovu {

using namespace emblem;

namespace {

Path diamond(Point centre, double across) {
    const double half = across / 2;
    return polygon({{centre.x, centre.y - half},
                    {centre.x + half, centre.y},
                    {centre.x, centre.y + half},
                    {centre.x - half, centre.y}});
}

// A line with an open arrow head at its end.
void strokeArrow(Canvas& c, const DovuFlatPaint& paint, Point from, Point to, double head, double width) {
    paint.stroke(c, polyline({from, to}), width);
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    const auto wing = [&](double turn) {
        return Point{to.x - head * std::cos(angle + turn), to.y - head * std::sin(angle + turn)};
    };
    paint.stroke(c, polyline({wing(std::numbers::pi / 4), to, wing(-std::numbers::pi / 4)}), width);
}

void drawDovuClean(Canvas& c, const DovuEmblemTone& t) {
    t.primary().strokeArc(c, {50, 50}, 24, 45, 280, 5.5);
    t.accent().strokeArc(c, {50, 50}, 24, -50, 20, 5.5);
    t.primary().fill(c, diamond({50, 50}, 22));
    t.cutout(1).fill(c, diamond({50, 50}, 9.6));
}

void drawDovuRAM(Canvas& c, const DovuEmblemTone& t) {
    for (int i = 0; i < 3; ++i) {
        const double v = 38 + 12 * i;
        t.mid().stroke(c, polyline({{v, 22}, {v, 30}}), 3.8);
        t.mid().stroke(c, polyline({{v, 70}, {v, 78}}), 3.8);
        t.mid().stroke(c, polyline({{22, v}, {30, v}}), 3.8);
        t.mid().stroke(c, polyline({{70, v}, {78, v}}), 3.8);
    }
    t.primary().fill(c, roundedRect(30, 30, 40, 40, 8));
    t.onPrimaryAccent().fill(c, roundedRect(40.5, 40.5, 19, 19, 4.5));
}

void drawDovuPulse(Canvas& c, const DovuEmblemTone& t) {
    const Rect disc = circle({50, 50}, 51);
    t.soft().fillEllipse(c, disc);
    t.primary().strokeEllipse(c, disc, 4.2);
    t.primary().stroke(c, polyline({{27, 52}, {37, 52}, {43, 36}, {51, 63}, {57, 45}, {62, 52}, {73, 52}}), 4);
    t.accent().fillEllipse(c, circle({43, 36}, 6.4));
}

void drawDovuKill(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, polygon({{39, 23}, {61, 23}, {77, 39}, {77, 61}, {61, 77}, {39, 77}, {23, 61}, {23, 39}}));
    t.cutout(1).stroke(c, polyline({{40, 40}, {60, 60}}), 5.8);
    t.cutout(1).stroke(c, polyline({{60, 40}, {40, 60}}), 5.8);
}

void drawDovuVolt(Canvas& c, const DovuEmblemTone& t) {
    const Path body = roundedRect(21, 33, 52, 34, 8);
    t.soft().fill(c, body);
    t.primary().stroke(c, body, 3.8);
    t.primary().fill(c, roundedRect(75, 43, 4.8, 14, 2.4));
    primaryOrAccent(t).fill(c, polygon({{50, 37}, {37, 52.5}, {46, 52.5}, {43, 63}, {56, 47.5}, {47, 47.5}}));
}

void drawDovuDisplay(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(32, 23, 45, 31, 6.5));
    haloCut(c, t, roundedRect(20, 32, 50, 36, 8));
    t.primary().fill(c, roundedRect(22, 34, 46, 32, 7));
    t.cutout(1).fillEllipse(c, {36.8, 41.8, 16.4, 16.4});
    t.accent().fillEllipse(c, {40.8, 45.8, 8.4, 8.4});
    t.primaryAlpha(0.8).fill(c, roundedRect(36, 71, 18, 4.4, 2.2));
}

void drawDovuInput(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(24, 24, 32, 52, 16));
    t.onPrimaryAccent().fill(c, roundedRect(37.5, 31, 5, 12, 2.5));
    t.cutout(0.5).stroke(c, polyline({{24, 45}, {56, 45}}), 2.2);
    t.accent().strokeArc(c, {64, 49}, 9, -42, 42, 3.4);
    t.mid().strokeArc(c, {64, 49}, 15, -42, 42, 3.4);
}

Path moved(std::initializer_list<Point> points) {
    Path path;
    bool first = true;
    for (const auto& point : points) {
        const Point at{point.x + 18.05, point.y + 16.6};
        first ? path.moveTo(at) : path.lineTo(at);
        first = false;
    }
    path.close();
    return path;
}

Path fourPointStar(std::array<Point, 4> points, std::array<Point, 4> controls) {
    Path star;
    star.moveTo(points[0]);
    for (int index = 0; index < 4; ++index) {
        star.quadTo(controls[index], points[(index + 1) % 4]);
    }
    star.close();
    return star;
}

void drawKestrabel(Canvas& c, const DovuEmblemTone& t) {
    const bool glass = t.isWhiteGlass;
    t.primary().fill(c, moved({{31.95, 3.93},
                               {46.21, 12.7},
                               {46.21, 28.72},
                               {60.73, 37.39},
                               {49.34, 43.59},
                               {34.02, 34.57},
                               {34.07, 18.85},
                               {20.96, 10.63}}));
    t.primaryAlpha(glass ? 0.44 : 0.36)
        .fill(c, moved({{17.69, 12.39},
                        {29.83, 19.8},
                        {29.83, 34.67},
                        {13.65, 44.25},
                        {13.71, 59.01},
                        {1.81, 51.66},
                        {1.86, 38.05},
                        {17.69, 28.47}}));
    t.primaryAlpha(glass ? 0.72 : 0.68)
        .fill(c, moved({{31.95, 38.1},
                        {48.48, 47.98},
                        {62.19, 40.27},
                        {62.19, 51.66},
                        {48.08, 60.07},
                        {31.9, 50.8},
                        {16.28, 59.62},
                        {16.33, 47.27}}));
    t.cutout(1).fillEllipse(c, {39.4, 41.6, 21.2, 21.2});
    t.stroke().strokeEllipse(c, {41.3, 43.5, 17.4, 17.4}, 1.4);
    t.primary().fill(c, fourPointStar({Point{49.1, 47.1}, {54.9, 52.9}, {49.1, 58.7}, {43.3, 52.9}},
                                      {Point{50.26, 51.74}, {50.26, 54.06}, {47.94, 54.06}, {47.94, 51.74}}));
    (glass ? t.primaryAlpha(0.75) : t.accent())
        .fill(c, fourPointStar({Point{54.1, 46}, {56.4, 48.3}, {54.1, 50.6}, {51.8, 48.3}},
                               {Point{54.606, 47.794}, {54.606, 48.806}, {53.594, 48.806}, {53.594, 47.794}}));
}

void drawDovuRemote(Canvas& c, const DovuEmblemTone& t) {
    DovuFlatDraw::displayFrame(c, t);
    strokeArrow(c, t.primary(), {34, 39.5}, {61, 39.5}, 5.5, 3.4);
    strokeArrow(c, t.accent(), {66, 50}, {39, 50}, 5.5, 3.4);
}

void drawDovuLink(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(22, 26, 24, 48, 6.5));
    t.cutout(0.75).fill(c, roundedRect(30, 30.5, 8, 2.6, 1.3));
    t.accent().strokeArc(c, {52, 50}, 7.5, -45, 45, 3.6);
    t.accent().strokeArc(c, {52, 50}, 13.5, -45, 45, 3.6);
    t.mid().fill(c, roundedRect(72, 29, 8, 42, 4));
}

void drawDovuBeam(Canvas& c, const DovuEmblemTone& t) {
    t.mid().strokeArc(c, {28, 72}, 44, -86, -4, 5);
    t.primary().strokeArc(c, {28, 72}, 30, -86, -4, 5.2);
    t.accent().strokeArc(c, {28, 72}, 16.5, -86, -4, 5.2);
    t.primary().fillEllipse(c, circle({28, 72}, 13));
}

void drawDovuNet(Canvas& c, const DovuEmblemTone& t) {
    const Point top{50, 40};
    t.accent().strokeArc(c, top, 13, -42, 42, 3.8);
    t.accent().strokeArc(c, top, 13, 138, 222, 3.8);
    t.mid().strokeArc(c, top, 22, -42, 42, 3.8);
    t.mid().strokeArc(c, top, 22, 138, 222, 3.8);
    primaryOrAccent(t).fillEllipse(c, circle(top, 11.6));
    t.primary().stroke(c, polyline({{50, 46}, {50, 75}}), 5);
    t.primary().stroke(c, polyline({{37, 75}, {63, 75}}), 5);
}

void drawDovuDNS(Canvas& c, const DovuEmblemTone& t) {
    DovuFlatDraw::splitShield(c, t);
    t.cutout(1).stroke(c, polyline({{38, 49}, {62, 49}}), 3.4);
    t.cutout(1).fillEllipse(c, circle({38, 49}, 9));
    t.cutout(1).fillEllipse(c, circle({62, 49}, 9));
    t.cutout(1).fillEllipse(c, circle({50, 49}, 14.8));
    t.accent().fillEllipse(c, circle({50, 49}, 9.6));
}

void drawDovuProxy(Canvas& c, const DovuEmblemTone& t) {
    const Point centre{47, 48};
    const Rect globe = circle(centre, 45);
    t.soft().fillEllipse(c, globe);
    t.primary().strokeEllipse(c, globe, 3.8);
    t.primary().stroke(c, polyline({{centre.x - 22.5, 48}, {centre.x + 22.5, 48}}), 2.8);
    t.primary().strokeEllipse(c, {centre.x - 11, centre.y - 22.5, 22, 45}, 2.8);
    haloCut(c, t, diamond({66, 65}, 27));
    t.accent().fill(c, diamond({66, 65}, 23));
    t.cutout(1).fillEllipse(c, circle({66, 65}, 7.6));
}

void drawDovuTor(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, shieldOutline());
    t.cutout(0.7).strokeEllipse(c, circle({50, 48}, 29), 3);
    t.cutout(0.9).strokeEllipse(c, circle({50, 48}, 17), 3);
    t.onPrimaryAccent().fillEllipse(c, circle({50, 48}, 7.6));
}

void drawDovuDownloader(Canvas& c, const DovuEmblemTone& t) {
    t.accent().stroke(c, polyline({{41, 27}, {50, 35}, {59, 27}}), 4.4);
    t.primary().stroke(c, polyline({{50, 34}, {50, 59}}), 5.5);
    t.primary().stroke(c, polyline({{37, 49}, {50, 61.5}, {63, 49}}), 5.5);
    t.mid().fill(c, roundedRect(25, 69, 50, 6.2, 3.1));
}

void drawDovuTorrent(Canvas& c, const DovuEmblemTone& t) {
    const Rect disc = circle({50, 50}, 52);
    t.soft().fillEllipse(c, disc);
    t.primary().strokeEllipse(c, disc, 4);
    strokeArrow(c, t.primary(), {41, 37}, {41, 63}, 7, 4.4);
    strokeArrow(c, t.accent(), {59, 63}, {59, 37}, 7, 4.4);
}

void drawDovuMan(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, polygon({{22, 46}, {76, 24}, {47, 53}}));
    t.mid().fill(c, polygon({{47, 53}, {76, 24}, {56, 76}}));
    t.cutout(1).stroke(c, polyline({{47, 53}, {74, 26}}), 2.2);
    t.accent().fill(c, roundedRect(20, 62, 15, 4.4, 2.2));
    t.accent().fill(c, roundedRect(25, 71, 10, 4.4, 2.2));
}

void drawDovuTerm(Canvas& c, const DovuEmblemTone& t) {
    const Path window = roundedRect(21, 25, 58, 50, 11);
    t.soft().fill(c, window);
    t.stroke().stroke(c, window, 1.6);
    t.primary().fill(c, polygon({{30, 40.5}, {34.4, 36.2}, {48.2, 50}, {34.4, 63.8}, {30, 59.5}, {39.5, 50}}));
    t.accent().fill(c, roundedRect(50.5, 56.5, 18.5, 5.8, 2.9));
}

void drawDovuDB(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(25, 24, 50, 14, 7));
    t.mid().fill(c, roundedRect(25, 43, 50, 14, 7));
    t.primary().fill(c, roundedRect(25, 62, 50, 14, 7));
    t.cutout(1).fillEllipse(c, circle({33, 31}, 6));
    t.cutout(1).fillEllipse(c, circle({33, 50}, 6));
    t.onPrimaryAccent().fill(c, roundedRect(30, 67, 14, 4, 2));
}

void drawDovuServe(Canvas& c, const DovuEmblemTone& t) {
    t.accent().strokeArc(c, {50, 35}, 12, -135, -45, 3.6);
    t.mid().strokeArc(c, {50, 35}, 19, -135, -45, 3.2);
    t.primary().fill(c, roundedRect(22, 38, 56, 16.5, 6));
    t.mid().fill(c, roundedRect(22, 58.5, 56, 16.5, 6));
    t.onPrimaryAccent().fillEllipse(c, circle({31, 46.25}, 6.4));
    t.cutout(0.75).fill(c, roundedRect(45, 44.55, 26, 3.4, 1.7));
    t.cutout(1).fillEllipse(c, circle({31, 66.75}, 6.4));
    t.cutout(0.65).fill(c, roundedRect(51, 65.05, 20, 3.4, 1.7));
}

void drawDovuPass(Canvas& c, const DovuEmblemTone& t) {
    DovuFlatDraw::splitShield(c, t);
    t.cutout(1).fillEllipse(c, circle({50, 45}, 14.4));
    t.cutout(1).fill(c, polygon({{46.5, 49}, {53.5, 49}, {55, 61}, {45, 61}}));
    t.accent().fillEllipse(c, circle({50, 45}, 6.8));
}

void drawDovuContainer(Canvas& c, const DovuEmblemTone& t) {
    const bool glass = t.isWhiteGlass;
    t.primary().fill(c, polygon({{50, 22.5}, {72.5, 35}, {50, 47}, {27.5, 35}}));
    t.primaryAlpha(glass ? 0.65 : 0.72).fill(c, polygon({{25.5, 38}, {48, 50.3}, {48, 75.5}, {25.5, 62.6}}));
    (glass ? t.primaryAlpha(0.38) : t.accentAlpha(0.92))
        .fill(c, polygon({{74.5, 38}, {52, 50.3}, {52, 75.5}, {74.5, 62.6}}));
    t.cutout(0.65).stroke(c, polyline({{57, 54}, {69, 47.4}}), 2.5);
    t.cutout(0.65).stroke(c, polyline({{57, 62.5}, {69, 55.9}}), 2.5);
}

void drawDovuDisk(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(25, 22, 50, 56, 9));
    t.cutout(0.9).fill(c, polygon({{50, 35}, {61, 47}, {39, 47}}));
    t.cutout(0.75).fill(c, roundedRect(39, 51, 22, 4, 2));
    t.onPrimaryAccent().fill(c, roundedRect(32, 66, 24, 4.5, 2.25));
    t.cutout(1).fillEllipse(c, circle({64, 68.25}, 5.6));
}

void drawDovuGit(Canvas& c, const DovuEmblemTone& t) {
    t.primary().stroke(c, polyline({{36, 30}, {36, 70}}), 5);
    Path branch;
    branch.moveTo({36, 66});
    branch.cubicTo({36, 48}, {64, 58}, {64, 40});
    t.accent().stroke(c, branch, 5);
    t.primary().fillEllipse(c, circle({36, 29}, 15));
    t.primary().fillEllipse(c, circle({36, 71}, 15));
    t.accent().fillEllipse(c, circle({64, 38}, 15));
    for (const Point node : {Point{36, 29}, Point{36, 71}, Point{64, 38}}) {
        t.cutout(1).fillEllipse(c, circle(node, 6));
    }
}

void drawDovuWall(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, shieldOutline());
    for (const auto& [from, to] : {std::pair{Point{28, 43}, Point{72, 43}}, std::pair{Point{31, 55}, Point{69, 55}},
                                   std::pair{Point{50, 30}, Point{50, 43}}, std::pair{Point{41, 43}, Point{41, 55}},
                                   std::pair{Point{59, 43}, Point{59, 55}}}) {
        t.cutout(1).stroke(c, polyline({from, to}), 2.6);
    }
    (t.isWhiteGlass ? DovuFlatPaint::cutout(0.5) : t.accent()).fill(c, roundedRect(43, 45, 14, 8, 2));
}

void drawDovuVM(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(27, 55, 46, 20, 6.5));
    haloCut(c, t, roundedRect(20, 23, 60, 40, 9.5));
    t.primary().fill(c, roundedRect(22, 25, 56, 36, 8));
    t.cutout(1).fill(c, roundedRect(41, 34, 18, 18, 4.5));
    t.accent().fill(c, roundedRect(45.5, 38.5, 9, 9, 2.2));
}

void drawDovuPhone(Canvas& c, const DovuEmblemTone& t) {
    t.mid().fill(c, roundedRect(45, 28, 30, 48, 7));
    haloCut(c, t, roundedRect(23, 22, 36, 56, 8.5));
    t.primary().fill(c, roundedRect(25, 24, 32, 52, 7.5));
    t.cutout(0.75).fill(c, roundedRect(35, 28.5, 12, 2.8, 1.4));
    t.cutout(1).fillEllipse(c, circle({41, 50}, 16.4));
    t.accent().fillEllipse(c, circle({41, 50}, 8.8));
}

void drawDovuRescue(Canvas& c, const DovuEmblemTone& t) {
    t.primary().strokeEllipse(c, {28.5, 28.5, 43, 43}, 10.5);
    const auto stripe = t.isWhiteGlass ? DovuFlatPaint::cutout(0.62) : t.accent();
    for (const auto& [start, end] : {std::pair{-102.0, -78.0}, {78.0, 102.0}, {-12.0, 12.0}, {168.0, 192.0}}) {
        stripe.strokeArc(c, {50, 50}, 21.5, start, end, 11);
    }
}

void drawDovuSMART(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(23, 22, 54, 56, 10));
    t.cutout(0.42).strokeEllipse(c, circle({50, 44.5}, 29), 3);
    t.cutout(1).stroke(
        c, polyline({{30, 45}, {39.5, 45}, {44.5, 34.5}, {51.5, 54.5}, {56.5, 41}, {60.5, 45}, {70, 45}}), 3.5);
    t.onPrimaryAccent().fill(c, roundedRect(31, 66, 25, 4.5, 2.25));
    t.cutout(1).fillEllipse(c, circle({65, 68.25}, 6));
}

void drawDovuVPN(Canvas& c, const DovuEmblemTone& t) {
    DovuFlatDraw::splitShield(c, t);
    t.onPrimaryAccent().fill(c, polygon({{50, 39.5}, {58, 48.5}, {50, 57.5}, {42, 48.5}}));
}

void drawDovuBackup(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, shieldOutline());
    t.cutout(0.92).strokeArc(c, {50, 49}, 12.5, -50, 225, 3.4);
    t.cutout(0.92).fill(c, polygon({{37, 43}, {44.5, 36.5}, {45, 44.5}}));
    t.cutout(1).stroke(c, polyline({{50, 41.5}, {50, 49.5}, {56.5, 53}}), 3.4);
    t.accent().fillEllipse(c, circle({50, 49.5}, 5.6));
}

void drawDovuShield(Canvas& c, const DovuEmblemTone& t) {
    const Point gauge{50, 48.5};
    t.primary().fill(c, shieldOutline());
    t.cutout(0.95).strokeArc(c, gauge, 13.5, 0, 270, 2.8);
    t.onPrimaryAccent().strokeArc(c, gauge, 13.5, -82, -8, 3.6);
    for (const auto& [from, to] :
         {std::pair{Point{50, 32}, Point{50, 38}}, std::pair{Point{50, 59}, Point{50, 65}},
          std::pair{Point{33.5, 48.5}, Point{39.5, 48.5}}, std::pair{Point{60.5, 48.5}, Point{66.5, 48.5}}}) {
        t.cutout(1).stroke(c, polyline({from, to}), 2.5);
    }
    t.cutout(1).stroke(c, polyline({gauge, {58.2, 40.3}}), 3.2);
    t.cutout(1).fillEllipse(c, circle(gauge, 10.4));
    primaryOrAccent(t).fillEllipse(c, circle(gauge, 5.4));
}

void drawDovuUninstall(Canvas& c, const DovuEmblemTone& t) {
    t.accent().fill(c, roundedRect(40, 24, 20, 5.5, 2.75));
    t.primary().fill(c, roundedRect(24, 29, 52, 6.5, 3.25));
    Path bin;
    bin.moveTo({28, 37.5});
    bin.lineTo({72, 37.5});
    bin.lineTo({68.5, 72});
    bin.cubicTo({68, 75.5}, {66, 78}, {62.5, 78});
    bin.lineTo({37.5, 78});
    bin.cubicTo({34, 78}, {32, 75.5}, {31.5, 72});
    bin.close();
    t.primary().fill(c, bin);
    t.cutout(1).stroke(c, polyline({{41.5, 49.5}, {58.5, 66.5}}), 4.4);
    t.cutout(1).stroke(c, polyline({{58.5, 49.5}, {41.5, 66.5}}), 4.4);
    t.accent().fill(c, polygon({{69.5, 19.3}, {73.7, 23.5}, {69.5, 27.7}, {65.3, 23.5}}));
}

// The badge at the lower right of the device emblems: a gap in white glass, an accent body and
// a cut-out mark.
void badge(Canvas& c, const DovuEmblemTone& t, const Path& gap, const Path& body) {
    haloCut(c, t, gap);
    DovuFlatPaint::color(t.accentColor).fill(c, body);
}

void checkMark(Canvas& c, std::initializer_list<Point> points, double width) {
    DovuFlatPaint::cutout(1).stroke(c, polyline(points), width);
}

void drawDovuTweakAndroid(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(26, 19, 42, 62, 9.5));
    t.cutout(0.82).fill(c, roundedRect(40.5, 23.5, 13, 2.8, 1.4));
    t.cutout(0.92).fill(c, roundedRect(31.5, 30, 31, 37, 5));
    t.primary().fill(c, roundedRect(36, 36, 16, 3.4, 1.7));
    t.mid().fill(c, roundedRect(36, 43, 22, 3.4, 1.7));
    t.mid().fill(c, roundedRect(36, 50, 14, 3.4, 1.7));
    t.cutout(0.75).fill(c, roundedRect(41, 72.5, 12, 2.8, 1.4));
    badge(c, t, ellipse({52.5, 50.5, 31, 31}), ellipse({55, 53, 26, 26}));
    checkMark(c, {{62.2, 66.2}, {66.2, 70.4}, {74.2, 61.8}}, 3.6);
}

void drawDovuTweakTV(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(16, 21, 66, 44, 8));
    t.cutout(0.92).fill(c, roundedRect(21.5, 26.5, 55, 33, 4.5));
    t.primary().fill(c, roundedRect(26, 31, 15, 10, 2.6));
    t.mid().fill(c, roundedRect(44, 31, 15, 10, 2.6));
    t.mid().fill(c, roundedRect(26, 45, 23, 3.4, 1.7));
    t.mid().fill(c, roundedRect(26, 51, 14, 3.4, 1.7));
    t.primary().fill(c, roundedRect(44.5, 65, 9, 7.5, 1.5));
    t.primary().fill(c, roundedRect(32, 72, 34, 5, 2.5));
    badge(c, t, ellipse({54.5, 48.5, 31, 31}), ellipse({57, 51, 26, 26}));
    checkMark(c, {{64.2, 64.2}, {68.2, 68.4}, {76.2, 59.8}}, 3.6);
}

void drawDovuTweakWin(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(19, 19, 26, 26, 5.5));
    t.mid().fill(c, roundedRect(49, 19, 26, 26, 5.5));
    t.mid().fill(c, roundedRect(19, 49, 26, 26, 5.5));
    t.primary().fill(c, roundedRect(49, 49, 26, 26, 5.5));
    t.cutout(0.85).fill(c, roundedRect(24, 24, 14, 4, 2));
    t.cutout(0.65).fill(c, roundedRect(24, 32, 9.5, 3.5, 1.75));
    badge(c, t, ellipse({54, 50, 32, 32}), ellipse({56.6, 52.6, 26.8, 26.8}));
    checkMark(c, {{64, 66.2}, {68.2, 70.5}, {76.4, 61.6}}, 3.8);
}

void drawDovuWine(Canvas& c, const DovuEmblemTone& t) {
    Path bowl;
    bowl.moveTo({27, 17});
    bowl.lineTo({69, 17});
    bowl.lineTo({66.5, 37});
    bowl.cubicTo({65, 49}, {57.5, 56}, {48, 56});
    bowl.cubicTo({38.5, 56}, {31, 49}, {29.5, 37});
    bowl.close();
    t.primary().fill(c, bowl);
    for (const double x : {37.5, 49.3}) {
        t.cutout(0.94).fill(c, roundedRect(x, 24.5, 9.2, 9.2, 2));
    }
    for (const double x : {37.5, 49.3}) {
        t.cutout(0.76).fill(c, roundedRect(x, 36.3, 9.2, 9.2, 2));
    }
    t.primary().fill(c, roundedRect(44.5, 55, 7, 21.5, 1.5));
    t.primary().fill(c, roundedRect(30, 75, 36, 6.5, 3.25));
    badge(c, t, ellipse({56, 50, 30, 30}), ellipse({58.5, 52.5, 25, 25}));
    DovuFlatPaint::cutout(1).fill(c, polygon({{67.2, 59.4}, {77.2, 65}, {67.2, 70.6}}));
}

void drawDovuDeviceCheck(Canvas& c, const DovuEmblemTone& t) {
    t.primary().fill(c, roundedRect(18, 22, 54, 37, 7));
    t.cutout(0.92).fill(c, roundedRect(24, 28, 42, 25, 3.5));
    t.primary().stroke(c, polyline({{28, 41}, {35, 41}, {39, 33}, {45, 49}, {49, 38}, {52, 41}, {62, 41}}), 3.2);
    t.mid().fill(c, roundedRect(14, 62.5, 50, 5.8, 2.9));
    badge(c, t, roundedRect(54, 40, 29, 42, 8), roundedRect(56.5, 42.5, 24, 37, 6.5));
    DovuFlatPaint::cutout(0.75).fill(c, roundedRect(65, 46.5, 7, 2.2, 1.1));
    checkMark(c, {{62.5, 62.5}, {67, 67.2}, {75.2, 57.5}}, 3.8);
}

} // namespace

bool DovuEmblemArtworkSystemNet::draw(DovuAppIdentity identity, Canvas& canvas, const DovuEmblemTone& tone) {
    using enum DovuAppIdentity;
    switch (identity) {
    case dovuClean:
        drawDovuClean(canvas, tone);
        return true;
    case dovuRAM:
        drawDovuRAM(canvas, tone);
        return true;
    case dovuPulse:
        drawDovuPulse(canvas, tone);
        return true;
    case dovuKill:
        drawDovuKill(canvas, tone);
        return true;
    case dovuVolt:
        drawDovuVolt(canvas, tone);
        return true;
    case dovuDisplay:
        drawDovuDisplay(canvas, tone);
        return true;
    case dovuInput:
        drawDovuInput(canvas, tone);
        return true;
    case kestrabel:
        drawKestrabel(canvas, tone);
        return true;
    case dovuRemote:
        drawDovuRemote(canvas, tone);
        return true;
    case dovuLink:
        drawDovuLink(canvas, tone);
        return true;
    case dovuBeam:
        drawDovuBeam(canvas, tone);
        return true;
    case dovuNet:
        drawDovuNet(canvas, tone);
        return true;
    case dovuDNS:
        drawDovuDNS(canvas, tone);
        return true;
    case dovuProxy:
        drawDovuProxy(canvas, tone);
        return true;
    case dovuTor:
        drawDovuTor(canvas, tone);
        return true;
    case dovuDownloader:
        drawDovuDownloader(canvas, tone);
        return true;
    case dovuTorrent:
        drawDovuTorrent(canvas, tone);
        return true;
    case dovuMan:
        drawDovuMan(canvas, tone);
        return true;
    case dovuTerm:
        drawDovuTerm(canvas, tone);
        return true;
    case dovuDB:
        drawDovuDB(canvas, tone);
        return true;
    case dovuServe:
        drawDovuServe(canvas, tone);
        return true;
    case dovuPass:
        drawDovuPass(canvas, tone);
        return true;
    case dovuContainer:
        drawDovuContainer(canvas, tone);
        return true;
    case dovuDisk:
        drawDovuDisk(canvas, tone);
        return true;
    case dovuGit:
        drawDovuGit(canvas, tone);
        return true;
    case dovuWall:
        drawDovuWall(canvas, tone);
        return true;
    case dovuVM:
        drawDovuVM(canvas, tone);
        return true;
    case dovuPhone:
        drawDovuPhone(canvas, tone);
        return true;
    case dovuRescue:
        drawDovuRescue(canvas, tone);
        return true;
    case dovuSMART:
        drawDovuSMART(canvas, tone);
        return true;
    case dovuVPN:
        drawDovuVPN(canvas, tone);
        return true;
    case dovuBackup:
        drawDovuBackup(canvas, tone);
        return true;
    case dovuShield:
        drawDovuShield(canvas, tone);
        return true;
    case dovuUninstall:
        drawDovuUninstall(canvas, tone);
        return true;
    case dovuTweakAndroid:
        drawDovuTweakAndroid(canvas, tone);
        return true;
    case dovuTweakTV:
        drawDovuTweakTV(canvas, tone);
        return true;
    case dovuTweakWin:
        drawDovuTweakWin(canvas, tone);
        return true;
    case dovuWine:
        drawDovuWine(canvas, tone);
        return true;
    case dovuDeviceCheck:
        drawDovuDeviceCheck(canvas, tone);
        return true;
    default:
        return false;
    }
}

} // namespace dovu
