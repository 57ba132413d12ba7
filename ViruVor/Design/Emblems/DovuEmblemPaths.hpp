#pragma once

#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"

#include <initializer_list>

namespace dovu::emblem {

using platform::Point;
using platform::Rect;
using platform::ui::Canvas;
using platform::ui::Path;

// Rounded rectangle with circular corners.
Path roundedRect(double x, double y, double width, double height, double radius);
// An open polyline through the points.
Path polyline(std::initializer_list<Point> points);
Path polygon(std::initializer_list<Point> points);
// The point at `degrees` (clockwise from +x) on the circle.
Point onCircle(Point centre, double radius, double degrees);
// The shield several security emblems fill: pointed at the bottom, flat-shouldered at the top.
Path shieldOutline();
Rect circle(Point center, double diameter);
Path ellipse(const Rect& rect);

// White glass only: erases a slightly larger copy of a shape first, so a thin gap separates it
// from what lies beneath.
void haloCut(Canvas& canvas, const DovuEmblemTone& tone, const Path& halo);

// `primary` in white glass, `accent` in a flat tone.
DovuFlatPaint primaryOrAccent(const DovuEmblemTone& tone);
DovuFlatPaint midOrAccent(const DovuEmblemTone& tone);

} // namespace dovu::emblem
