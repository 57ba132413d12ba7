#pragma once

#include "Platform/UI/Drawing/Canvas.hpp"

namespace dovu {

// How one shape of an emblem is painted: a colour, or a cut-out that erases what lies beneath
// with the given strength (1 removes it entirely).
class DovuFlatPaint {
public:
    enum class Kind { color, cutout };

    static DovuFlatPaint color(platform::ui::Color color) { return {Kind::color, color, 0}; }
    static DovuFlatPaint cutout(double strength) { return {Kind::cutout, {}, strength}; }

    Kind kind() const { return m_kind; }
    const platform::ui::Color& colorValue() const { return m_color; }
    double strength() const { return m_strength; }
    bool operator==(const DovuFlatPaint&) const = default;

    // Each application saves and restores the canvas state, so nothing leaks to the next shape.
    // Fills use the non-zero rule; strokes and arcs have round caps and joins.
    void fill(platform::ui::Canvas& canvas, const platform::ui::Path& path) const;
    void stroke(platform::ui::Canvas& canvas, const platform::ui::Path& path, double width) const;
    void fillEllipse(platform::ui::Canvas& canvas, const platform::Rect& rect) const;
    void strokeEllipse(platform::ui::Canvas& canvas, const platform::Rect& rect, double width) const;
    // From `startDegrees` to `endDegrees` through increasing angles (clockwise on screen).
    void strokeArc(platform::ui::Canvas& canvas, platform::Point center, double radius, double startDegrees,
                   double endDegrees, double width) const;

private:
    DovuFlatPaint(Kind kind, platform::ui::Color color, double strength)
        : m_kind(kind), m_color(color), m_strength(strength) {}

    platform::ui::Color appliedColor(platform::ui::Canvas& canvas) const;

    Kind m_kind;
    platform::ui::Color m_color;
    double m_strength;
};

// The two colours of an emblem and whether it has the white-glass look, in which details are
// erased instead of painted.
struct DovuEmblemTone {
    platform::ui::Color primaryColor;
    platform::ui::Color accentColor;
    bool isWhiteGlass = false;

    // White at alpha 0.98 and 0.72: the only tone the renderer draws with.
    static const DovuEmblemTone& whiteGlass();
    static DovuEmblemTone flatLight(platform::ui::Color primary, platform::ui::Color accent);

    DovuFlatPaint primary() const;
    DovuFlatPaint accent() const;
    DovuFlatPaint mid() const;
    DovuFlatPaint soft() const;
    DovuFlatPaint stroke() const;
    // The primary colour with its alpha replaced (not multiplied) by `alpha`.
    DovuFlatPaint primaryAlpha(double alpha) const;
    DovuFlatPaint accentAlpha(double alpha) const;
    DovuFlatPaint onPrimaryAccent() const;
    // The light-on-dark detail: a hole of strength 0.55 to 1 in white glass, a light mark when flat.
    DovuFlatPaint cutout(double alpha) const;

    static constexpr platform::ui::Color light = platform::ui::Color::rgb8(238, 241, 247);
};

} // namespace dovu
