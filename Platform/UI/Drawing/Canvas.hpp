#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Drawing/Paint.hpp"
#include "Platform/UI/Drawing/Path.hpp"
#include "Platform/UI/Geometry/AffineTransform.hpp"
#include "Platform/UI/Text/TextLayout.hpp"

#include <optional>
#include <string_view>

namespace platform::ui {

enum class Antialiasing { on, off };

// Where a laid-out text sits and how its lines align inside the box.
struct TextPlacement {
    Rect box;
    // 0 left, 0.5 centred, 1 right: already resolved for the layout direction.
    double lineAlignment = 0;
    std::optional<Color> strikethrough;
};

// One drawing surface: the view layer replays its display list on it, and emblems and
// backgrounds draw on it directly. Coordinates are points, origin at the top left, y down.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Size size() const = 0;

    // save() and restore() bracket transform, clip and blend mode.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void concatenate(const AffineTransform& transform) = 0;
    void translate(double x, double y) { concatenate(AffineTransform::translation(x, y)); }
    void scale(double x, double y) { concatenate(AffineTransform::scaling(x, y)); }
    void rotate(Angle angle) { concatenate(AffineTransform::rotation(angle)); }

    virtual void clip(const Path& path, FillRule rule = FillRule::nonZero,
                      Antialiasing antialiasing = Antialiasing::on) = 0;
    // Applies to drawing that follows, until restore().
    virtual void setBlendMode(BlendMode mode) = 0;

    virtual void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::nonZero,
                      Antialiasing antialiasing = Antialiasing::on) = 0;
    virtual void stroke(const Path& path, const Paint& paint, const StrokeStyle& style) = 0;

    // Drawing between begin and end is composited as one image, with the opacity, blend mode
    // and shadow given. `bounds` (in current coordinates) limits the layer's size when known.
    virtual void beginLayer(double opacity, BlendMode mode = BlendMode::normal,
                            std::optional<Shadow> shadow = std::nullopt, std::optional<Rect> bounds = std::nullopt) = 0;
    virtual void endLayer() = 0;

    virtual void drawText(const TextLayout& text, const TextPlacement& placement, const Paint& paint) = 0;
    // A one-line convenience: lays the text out with the canvas's text system, top-left at `origin`.
    virtual void drawText(std::string_view text, Point origin, const Font& font, const Paint& paint) = 0;
    // The glyph of a known symbol, or the missing-symbol placeholder when `codepoint` is empty.
    virtual void drawSymbol(std::optional<char32_t> codepoint, const Rect& box, double pointSize, Weight weight,
                            const Paint& paint) = 0;
    virtual void drawImage(const Bitmap& image, const Rect& destination,
                           Interpolation interpolation = Interpolation::medium) = 0;
};

// The path of the missing-symbol placeholder in a box: an outlined square with a cross, drawn
// so a name without a table entry shows up at once.
Path missingSymbolPath(const Rect& box);

} // namespace platform::ui
