#pragma once

#include "Platform/UI/Drawing/Canvas.hpp"

#include <memory>
#include <optional>
#include <vector>

class QColor;
class QPainter;
class QPainterPath;

namespace platform::ui {

// The path as Qt draws it.
QPainterPath qtPainterPath(const Path& path, FillRule rule);
// The colour with its channels kept within 0 to 1.
QColor qtColor(const Color& color);

// The canvas on a QPainter (a window or a QImage). The painter's device is `size` points at
// `scale` pixels per point; the canvas scales the painter and restores it when destroyed. A
// window painting part of itself limits its layers to that part (and what a shadow there needs).
class QtCanvas final : public Canvas {
public:
    QtCanvas(QPainter& painter, Size size, double scale);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    Size size() const override { return m_size; }

    void save() override;
    void restore() override;
    void concatenate(const AffineTransform& transform) override;
    void clip(const Path& path, FillRule rule, Antialiasing antialiasing) override;
    void setBlendMode(BlendMode mode) override;
    void fill(const Path& path, const Paint& paint, FillRule rule, Antialiasing antialiasing) override;
    void stroke(const Path& path, const Paint& paint, const StrokeStyle& style) override;
    void beginLayer(double opacity, BlendMode mode, std::optional<Shadow> shadow, std::optional<Rect> bounds) override;
    void endLayer() override;
    void drawText(const TextLayout& text, const TextPlacement& placement, const Paint& paint) override;
    void drawText(std::string_view text, Point origin, const Font& font, const Paint& paint) override;
    void drawSymbol(std::optional<char32_t> codepoint, const Rect& box, double pointSize, Weight weight,
                    const Paint& paint) override;
    void drawImage(const Bitmap& image, const Rect& destination, Interpolation interpolation) override;

private:
    struct Layer;
    QPainter& current();

    QPainter& m_painter;
    Size m_size;
    double m_scale;
    // The device pixels being painted (the window's update region); none for all of them.
    std::optional<Rect> m_visible;
    std::vector<std::unique_ptr<Layer>> m_layers;
};

} // namespace platform::ui
