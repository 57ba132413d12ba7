#include "Platform/UI/Qt/QtCanvas.hpp"

#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Qt/QtTextSystem.hpp"

#include <QBrush>
#include <QConicalGradient>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::ui {

namespace {

QPointF qtPoint(Point point) {
    return {point.x, point.y};
}

QPainterPath qtPath(const Path& path, FillRule rule) {
    QPainterPath result;
    result.setFillRule(rule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    const auto& points = path.points();
    std::size_t index = 0;
    for (const Path::Verb verb : path.verbs()) {
        switch (verb) {
        case Path::Verb::move:
            result.moveTo(qtPoint(points[index++]));
            break;
        case Path::Verb::line:
            result.lineTo(qtPoint(points[index++]));
            break;
        case Path::Verb::quad:
            result.quadTo(qtPoint(points[index]), qtPoint(points[index + 1]));
            index += 2;
            break;
        case Path::Verb::cubic:
            result.cubicTo(qtPoint(points[index]), qtPoint(points[index + 1]), qtPoint(points[index + 2]));
            index += 3;
            break;
        case Path::Verb::close:
            result.closeSubpath();
            break;
        }
    }
    return result;
}

// The rectangle a path outlines with its sides upright, as a rectangle added to it makes.
std::optional<QRectF> uprightRectangle(const Path& path) {
    using enum Path::Verb;
    static const std::vector<Path::Verb> outline{move, line, line, line, close};
    if (path.verbs() != outline) {
        return std::nullopt;
    }
    const std::vector<Point>& corners = path.points();
    const bool widthFirst = corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                            corners[2].y == corners[3].y && corners[3].x == corners[0].x;
    const bool heightFirst = corners[0].x == corners[1].x && corners[1].y == corners[2].y &&
                             corners[2].x == corners[3].x && corners[3].y == corners[0].y;
    if (!widthFirst && !heightFirst) {
        return std::nullopt;
    }
    return QRectF(qtPoint(corners[0]), qtPoint(corners[2])).normalized();
}

void setStops(QGradient& target, const Gradient& gradient, bool reversed = false, double span = 1) {
    QGradientStops stops;
    for (const GradientStop& stop : gradient.stops) {
        const double location = std::clamp(stop.location, 0.0, 1.0) * span;
        stops.append({reversed ? 1 - location : location, qtColor(stop.color)});
    }
    std::sort(stops.begin(), stops.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    target.setStops(stops);
}

QBrush qtBrush(const Paint& paint) {
    if (const auto* color = std::get_if<Color>(&paint)) {
        return QBrush(qtColor(*color));
    }
    if (const auto* linear = std::get_if<LinearGradientPaint>(&paint)) {
        QLinearGradient gradient(qtPoint(linear->start), qtPoint(linear->end));
        setStops(gradient, linear->gradient);
        return QBrush(gradient);
    }
    if (const auto* radial = std::get_if<RadialGradientPaint>(&paint)) {
        QRadialGradient gradient(qtPoint(radial->center), radial->endRadius, qtPoint(radial->center),
                                 radial->startRadius);
        setStops(gradient, radial->gradient);
        return QBrush(gradient);
    }
    // Qt's conical gradient turns counter-clockwise on screen; ours turns clockwise.
    const auto& angular = std::get<AngularGradientPaint>(paint);
    const double span = std::clamp((angular.endAngle.radians - angular.startAngle.radians) / (2 * M_PI), 0.0, 1.0);
    QConicalGradient gradient(qtPoint(angular.center), -angular.startAngle.inDegrees());
    setStops(gradient, angular.gradient, true, span);
    return QBrush(gradient);
}

QPainter::CompositionMode compositionMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::normal:
        return QPainter::CompositionMode_SourceOver;
    case BlendMode::multiply:
        return QPainter::CompositionMode_Multiply;
    case BlendMode::screen:
        return QPainter::CompositionMode_Screen;
    case BlendMode::overlay:
        return QPainter::CompositionMode_Overlay;
    case BlendMode::darken:
        return QPainter::CompositionMode_Darken;
    case BlendMode::lighten:
        return QPainter::CompositionMode_Lighten;
    case BlendMode::colorDodge:
        return QPainter::CompositionMode_ColorDodge;
    case BlendMode::colorBurn:
        return QPainter::CompositionMode_ColorBurn;
    case BlendMode::softLight:
        return QPainter::CompositionMode_SoftLight;
    case BlendMode::hardLight:
        return QPainter::CompositionMode_HardLight;
    case BlendMode::difference:
        return QPainter::CompositionMode_Difference;
    case BlendMode::exclusion:
        return QPainter::CompositionMode_Exclusion;
    case BlendMode::plusLighter:
        return QPainter::CompositionMode_Plus;
    case BlendMode::sourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case BlendMode::destinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case BlendMode::destinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case BlendMode::destinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case BlendMode::clear:
        return QPainter::CompositionMode_Clear;
    case BlendMode::copy:
        return QPainter::CompositionMode_Source;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Three box blurs of the alpha channel approximate a Gaussian blur.
void blurAlpha(QImage& image, int radius) {
    if (radius <= 0) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    std::vector<int> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            alpha[static_cast<std::size_t>(y) * width + x] = qAlpha(row[x]);
        }
    }
    std::vector<int> buffer(alpha.size());
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? height : width;
        const int length = horizontal ? width : height;
        for (int line = 0; line < lines; ++line) {
            const auto at = [&](int i) -> std::size_t {
                return horizontal ? static_cast<std::size_t>(line) * width + i
                                  : static_cast<std::size_t>(i) * width + line;
            };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                sum += (i >= 0 && i < length) ? alpha[at(i)] : 0;
            }
            for (int i = 0; i < length; ++i) {
                buffer[at(i)] = sum / (2 * radius + 1);
                const int leaving = i - radius;
                const int entering = i + radius + 1;
                sum += (entering < length ? alpha[at(entering)] : 0) - (leaving >= 0 ? alpha[at(leaving)] : 0);
            }
        }
        alpha.swap(buffer);
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int value = alpha[static_cast<std::size_t>(y) * width + x];
            row[x] = qRgba(0, 0, 0, value);
        }
    }
}

double strokeWeight(Weight weight) {
    switch (weight) {
    case Weight::medium:
        return 0.012;
    case Weight::semibold:
        return 0.022;
    case Weight::bold:
        return 0.032;
    case Weight::heavy:
        return 0.045;
    case Weight::black:
        return 0.06;
    default:
        return 0;
    }
}

// Caches stay small: the island draws a few dozen texts and symbols.
constexpr std::size_t cachedShapes = 512;

// A symbol's outline, centred on the origin at its supersampled size. Shaping the glyph and
// taking its outline cost far more than filling it, and time-driven views draw the same
// symbols frame after frame.
QPainterPath symbolOutline(char32_t glyph, double side) {
    const QFont font = symbolFont(side);
    const std::uint64_t key = (std::uint64_t(glyph) << 32) | std::uint32_t(font.pixelSize());
    thread_local std::unordered_map<std::uint64_t, QPainterPath> outlines;
    if (const auto found = outlines.find(key); found != outlines.end()) {
        return found->second;
    }
    if (outlines.size() >= cachedShapes) {
        outlines.clear();
    }
    // A symbol is one glyph of the icon font, found in its character map: shaping it as text would
    // load the font's ligature tables (they spell out every icon's name) for nothing.
    const QRawFont face = QRawFont::fromFont(font);
    const QList<quint32> indexes = face.glyphIndexesForString(QString::fromUcs4(&glyph, 1));
    QPainterPath outline;
    if (indexes.size() == 1) {
        const double advance = face.advancesForGlyphIndexes(indexes).front().x();
        outline = face.pathForGlyph(indexes.front()).translated(-advance / 2, (face.ascent() - face.descent()) / 2);
    }
    return outlines.emplace(key, outline).first->second;
}

// Qt's raster engine hands a fill of more than about a hundred spans to the global thread pool
// in slices and waits for them. A symbol has several antialiased spans on each row, so a small
// one redrawn every frame cost a handful of thread wake-ups per fill for microseconds of work.
// Drawn in bands of a few device rows, each fill stays on the painting thread; the bands meet on
// whole device pixels, so the picture is the same but for a level of rounding at their seams.
constexpr int bandRows = 4;

template <typename Draw>
void drawInRowBands(QPainter& painter, const QRectF& bounds, const Draw& draw) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
    const QRectF area = painter.worldTransform().mapRect(bounds);
    const int band = static_cast<int>(bandRows / ratio);
    if (ratio != std::round(ratio) || band < 1 || area.height() <= band) {
        draw();
        return;
    }
    const QRect whole = area.toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int row = whole.top(); row <= whole.bottom(); row += band) {
        painter.save();
        const QTransform world = painter.worldTransform();
        painter.resetTransform();
        painter.setClipRect(QRect(whole.left(), row, whole.width(), band), Qt::IntersectClip);
        painter.setWorldTransform(world);
        draw();
        painter.restore();
    }
}

// A symbol drawn again at the same size, colour and place within a device pixel (a time-driven
// view's frames, a panel repainted while it rests) is filled once into an image and copied after:
// copying its few hundred pixels costs a small part of filling and stroking its outline. A
// symbol drawn only once is filled directly, so one that moves leaves no images behind.
struct SymbolRasterKey {
    char32_t glyph;
    double side;
    double penWidth;
    QRgb colour;
    double scale;
    int offsetX;
    int offsetY;

    bool operator==(const SymbolRasterKey&) const = default;
};

struct SymbolRasterKeyHash {
    std::size_t operator()(const SymbolRasterKey& key) const {
        std::size_t seed = std::hash<char32_t>{}(key.glyph);
        for (const std::size_t part :
             {std::hash<double>{}(key.side), std::hash<double>{}(key.penWidth), std::hash<QRgb>{}(key.colour),
              std::hash<double>{}(key.scale), std::hash<int>{}(key.offsetX), std::hash<int>{}(key.offsetY)}) {
            seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};

struct SymbolRaster {
    int uses = 0;
    QImage image;
    // The image's top left from the device pixel that holds the symbol's centre.
    QPoint origin;
};

// Places within a device pixel a symbol's image is made for, in each direction.
constexpr int rasterOffsets = 8;
// Symbols drawn lately, with an image for those drawn twice: about a megabyte at most.
constexpr std::size_t cachedSymbolRasters = 128;

// What tells one symbol's image from another's, known before its outline is made.
struct SymbolLook {
    char32_t glyph;
    double side;
    QPointF centre;
    QColor colour;
    // 0 for a symbol only filled.
    double penWidth;
};

struct SymbolDrawing {
    QPainterPath path;
    // The path's bounds with its stroke.
    QRectF bounds;
    QColor colour;
    QPen pen;
    bool stroked;
};

void paintSymbol(QPainter& painter, const SymbolDrawing& symbol) {
    painter.fillPath(symbol.path, symbol.colour);
    if (symbol.stroked) {
        painter.strokePath(symbol.path, symbol.pen);
    }
}

QImage rasterize(const SymbolDrawing& symbol, const QTransform& toDevice, QPoint& origin) {
    const QRect area = toDevice.mapRect(symbol.bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    origin = area.topLeft();
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()));
    paintSymbol(painter, symbol);
    return image;
}

// Draws the symbol from its image when it was drawn the same way before; answers false when it
// must be drawn directly: the first time, or under a rotation, an uneven scale or a fractional
// device pixel ratio. Its outline is made only for the image: a frame drawing it again makes none.
bool drawCachedSymbol(QPainter& painter, const SymbolLook& symbol, const std::function<SymbolDrawing()>& drawing) {
    const QTransform device = painter.deviceTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 0;
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0 || ratio <= 0 ||
        ratio != std::round(ratio)) {
        return false;
    }
    const QPointF centre = device.map(symbol.centre);
    QPoint pixel(static_cast<int>(std::floor(centre.x())), static_cast<int>(std::floor(centre.y())));
    QPoint offset(static_cast<int>(std::lround((centre.x() - pixel.x()) * rasterOffsets)),
                  static_cast<int>(std::lround((centre.y() - pixel.y()) * rasterOffsets)));
    if (offset.x() == rasterOffsets) {
        offset.rx() = 0;
        pixel.rx() += 1;
    }
    if (offset.y() == rasterOffsets) {
        offset.ry() = 0;
        pixel.ry() += 1;
    }
    const SymbolRasterKey key{symbol.glyph, symbol.side, symbol.penWidth, symbol.colour.rgba(),
                              device.m11(), offset.x(),  offset.y()};
    thread_local std::unordered_map<SymbolRasterKey, SymbolRaster, SymbolRasterKeyHash> rasters;
    if (rasters.size() >= cachedSymbolRasters && !rasters.contains(key)) {
        rasters.clear();
    }
    SymbolRaster& raster = rasters[key];
    if (++raster.uses < 2) {
        return false;
    }
    if (raster.image.isNull()) {
        // Made at the cached place within the pixel rather than the exact one.
        const QPointF shift(double(offset.x()) / rasterOffsets - (centre.x() - pixel.x()),
                            double(offset.y()) / rasterOffsets - (centre.y() - pixel.y()));
        const QTransform toDevice = device * QTransform::fromTranslate(shift.x() - pixel.x(), shift.y() - pixel.y());
        raster.image = rasterize(drawing(), toDevice, raster.origin);
        raster.image.setDevicePixelRatio(ratio);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF((pixel.x() + raster.origin.x()) / ratio, (pixel.y() + raster.origin.y()) / ratio),
                      raster.image);
    painter.restore();
    return true;
}

// A line of text shaped in `font`, its baseline at y 0: shaped once and drawn as glyphs after.
QList<QGlyphRun> shapedLine(const QString& text, const QFont& font) {
    const QString key = font.key() + QChar(0x1F) + text;
    thread_local std::unordered_map<QString, QList<QGlyphRun>> lines;
    if (const auto found = lines.find(key); found != lines.end()) {
        return found->second;
    }
    if (lines.size() >= cachedShapes) {
        lines.clear();
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) {
            position.ry() -= line.ascent();
        }
        run.setPositions(positions);
    }
    return lines.emplace(key, std::move(runs)).first->second;
}

// Draws runs of other characters as they are and each digit centred in a cell of `cell`.
void drawTabularDigits(QPainter& painter, const QString& text, double cell) {
    const QFontMetricsF metrics(painter.font());
    double x = 0;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start) {
            const QString run = text.mid(start, end - start);
            painter.drawText(QPointF(x, 0), run);
            x += metrics.horizontalAdvance(run);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            flush(i);
            painter.drawText(QPointF(x + (cell - metrics.horizontalAdvance(text[i])) / 2, 0), QString(text[i]));
            x += cell;
            start = i + 1;
        }
    }
    flush(text.size());
}

} // namespace

QColor qtColor(const Color& color) {
    return QColor::fromRgbF(
        static_cast<float>(std::clamp(color.red, 0.0, 1.0)), static_cast<float>(std::clamp(color.green, 0.0, 1.0)),
        static_cast<float>(std::clamp(color.blue, 0.0, 1.0)), static_cast<float>(std::clamp(color.alpha, 0.0, 1.0)));
}

struct QtCanvas::Layer {
    QImage image;
    std::unique_ptr<QPainter> painter;
    QPoint origin;
    double opacity = 1;
    BlendMode mode = BlendMode::normal;
    std::optional<Shadow> shadow;
};

QPainterPath qtPainterPath(const Path& path, FillRule rule) {
    return qtPath(path, rule);
}

QtCanvas::QtCanvas(QPainter& painter, Size size, double scale) : m_painter(painter), m_size(size), m_scale(scale) {
    if (const QPaintEngine* engine = painter.paintEngine(); engine != nullptr && !engine->systemClip().isEmpty()) {
        const QRect visible = engine->systemClip().boundingRect();
        m_visible = Rect{double(visible.x()), double(visible.y()), double(visible.width()), double(visible.height())};
    }
    m_painter.save();
    m_painter.scale(scale, scale);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

QtCanvas::~QtCanvas() {
    while (!m_layers.empty()) {
        endLayer();
    }
    m_painter.restore();
}

QPainter& QtCanvas::current() {
    return m_layers.empty() ? m_painter : *m_layers.back()->painter;
}

void QtCanvas::save() {
    current().save();
}
void QtCanvas::restore() {
    current().restore();
}

void QtCanvas::concatenate(const AffineTransform& t) {
    current().setWorldTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
}

void QtCanvas::clip(const Path& path, FillRule rule, Antialiasing antialiasing) {
    QPainter& painter = current();
    const bool previous = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, antialiasing == Antialiasing::on);
    // A band or a cell clips the same pixels as a rectangle, without a path made for it each time.
    if (const std::optional<QRectF> rect = uprightRectangle(path)) {
        painter.setClipRect(*rect, Qt::IntersectClip);
    } else {
        painter.setClipPath(qtPath(path, rule), Qt::IntersectClip);
    }
    painter.setRenderHint(QPainter::Antialiasing, previous);
}

void QtCanvas::setBlendMode(BlendMode mode) {
    current().setCompositionMode(compositionMode(mode));
}

void QtCanvas::fill(const Path& path, const Paint& paint, FillRule rule, Antialiasing antialiasing) {
    QPainter& painter = current();
    const bool previous = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, antialiasing == Antialiasing::on);
    painter.fillPath(qtPath(path, rule), qtBrush(paint));
    painter.setRenderHint(QPainter::Antialiasing, previous);
}

void QtCanvas::stroke(const Path& path, const Paint& paint, const StrokeStyle& style) {
    if (style.lineWidth <= 0) {
        return;
    }
    QPen pen(qtBrush(paint), style.lineWidth);
    pen.setCapStyle(style.cap == LineCap::butt    ? Qt::FlatCap
                    : style.cap == LineCap::round ? Qt::RoundCap
                                                  : Qt::SquareCap);
    pen.setJoinStyle(style.join == LineJoin::miter   ? Qt::MiterJoin
                     : style.join == LineJoin::round ? Qt::RoundJoin
                                                     : Qt::BevelJoin);
    // Qt measures the miter from the join point, half of the ratio the view layer uses.
    pen.setMiterLimit(style.miterLimit / 2);
    if (!style.dash.empty()) {
        QList<qreal> pattern;
        for (const double length : style.dash) {
            pattern.append(std::max(length, 1e-3) / style.lineWidth);
        }
        if (pattern.size() % 2 == 1) {
            pattern.append(pattern);
        }
        pen.setDashPattern(pattern);
        pen.setDashOffset(style.dashPhase / style.lineWidth);
    }
    QPainter& painter = current();
    painter.strokePath(qtPath(path, FillRule::nonZero), pen);
}

void QtCanvas::beginLayer(double opacity, BlendMode mode, std::optional<Shadow> shadow, std::optional<Rect> bounds) {
    QPainter& parent = current();
    const QPoint parentOrigin = m_layers.empty() ? QPoint() : m_layers.back()->origin;
    const QRect device(0, 0, static_cast<int>(std::ceil(m_size.width * m_scale)),
                       static_cast<int>(std::ceil(m_size.height * m_scale)));
    QRect area = device;
    if (bounds) {
        const QRectF mapped =
            parent.worldTransform().mapRect(QRectF(bounds->x, bounds->y, bounds->width, bounds->height));
        area = mapped.translated(parentOrigin).toAlignedRect().intersected(device);
    }
    if (m_visible) {
        // A shadow's blur gathers from its radius around, and the shadow is drawn offset.
        const double reach =
            shadow ? (shadow->radius * 2 + std::max(std::abs(shadow->x), std::abs(shadow->y))) * m_scale + 2 : 0;
        const Rect visible = m_visible->insetBy(-reach, -reach);
        area = area.intersected(QRectF(visible.x, visible.y, visible.width, visible.height).toAlignedRect());
    }
    auto layer = std::make_unique<Layer>();
    layer->origin = area.topLeft();
    layer->opacity = opacity;
    layer->mode = mode;
    layer->shadow = shadow;
    layer->image = QImage(std::max(1, area.width()), std::max(1, area.height()), QImage::Format_ARGB32_Premultiplied);
    layer->image.fill(Qt::transparent);
    layer->painter = std::make_unique<QPainter>(&layer->image);
    layer->painter->setRenderHints(parent.renderHints());
    const QPoint shift = parentOrigin - layer->origin;
    layer->painter->setWorldTransform(parent.worldTransform() * QTransform::fromTranslate(shift.x(), shift.y()));
    m_layers.push_back(std::move(layer));
}

void QtCanvas::endLayer() {
    if (m_layers.empty()) {
        return;
    }
    std::unique_ptr<Layer> layer = std::move(m_layers.back());
    m_layers.pop_back();
    layer->painter->end();
    QPainter& parent = current();
    const QPoint parentOrigin = m_layers.empty() ? QPoint() : m_layers.back()->origin;
    parent.save();
    const QPoint offset = layer->origin - parentOrigin;
    parent.setWorldTransform(QTransform::fromTranslate(offset.x(), offset.y()));
    parent.setOpacity(parent.opacity() * layer->opacity);
    parent.setCompositionMode(compositionMode(layer->mode));
    if (layer->shadow && layer->shadow->color.alpha > 0) {
        QImage shadow = layer->image.copy();
        blurAlpha(shadow, static_cast<int>(std::lround(layer->shadow->radius * m_scale / 2)));
        QPainter tint(&shadow);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shadow.rect(), qtColor(layer->shadow->color));
        tint.end();
        parent.drawImage(QPointF(layer->shadow->x * m_scale, layer->shadow->y * m_scale), shadow);
    }
    parent.drawImage(QPoint(0, 0), layer->image);
    parent.restore();
}

void QtCanvas::drawText(const TextLayout& text, const TextPlacement& placement, const Paint& paint) {
    QPainter& painter = current();
    painter.save();
    // Text is drawn at its size in device pixels when that is whole (the usual case at 1x and
    // 2x), which keeps Qt on its glyph cache; other sizes are drawn supersampled.
    const QTransform& transform = painter.worldTransform();
    const double deviceScale = std::hypot(transform.m11(), transform.m12());
    const double devicePixels = text.font.size * deviceScale;
    const bool wholePixels = transform.m12() == 0 && std::abs(devicePixels - std::round(devicePixels)) < 0.01;
    QFont font = qtFont(text.font);
    double shrink = 1 / fontSupersampling;
    if (wholePixels) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(devicePixels))));
        shrink = 1 / deviceScale;
    }
    painter.setFont(font);
    painter.setPen(QPen(qtBrush(paint), 0));
    for (const TextLine& line : text.lines) {
        const double x = placement.box.x + (placement.box.width - line.width) * placement.lineAlignment;
        const double baseline = placement.box.y + line.baseline;
        painter.save();
        painter.translate(x, baseline);
        painter.scale(shrink, shrink);
        const QString lineText = QString::fromStdString(line.text);
        if (text.digitWidth > 0) {
            drawTabularDigits(painter, lineText, text.digitWidth / shrink);
        } else {
            for (const QGlyphRun& run : shapedLine(lineText, font)) {
                painter.drawGlyphRun(QPointF(0, 0), run);
            }
        }
        painter.restore();
        if (placement.strikethrough) {
            painter.fillRect(
                QRectF(x, baseline - text.strikeoutOffset - text.lineThickness / 2, line.width, text.lineThickness),
                qtColor(*placement.strikethrough));
        }
    }
    painter.restore();
}

void QtCanvas::drawText(std::string_view text, Point origin, const Font& font, const Paint& paint) {
    const TextLayout layout = QtTextSystem::shared().layout(text, TextStyle{font}, std::nullopt, std::nullopt);
    drawText(layout, TextPlacement{{origin.x, origin.y, layout.size.width, layout.size.height}, 0, std::nullopt},
             paint);
}

void QtCanvas::drawSymbol(std::optional<char32_t> codepoint, const Rect& box, double, Weight weight,
                          const Paint& paint) {
    QPainter& painter = current();
    const double side = std::min(box.width, box.height);
    if (!codepoint) {
        QPen pen(qtBrush(paint), std::max(1.0, side * 0.08));
        painter.strokePath(qtPath(missingSymbolPath(box), FillRule::nonZero), pen);
        return;
    }
    const QBrush brush = qtBrush(paint);
    const double extra = strokeWeight(weight);
    const auto drawing = [&] {
        const double k = fontSupersampling;
        SymbolDrawing made{
            QTransform::fromTranslate(box.midX(), box.midY()).scale(1 / k, 1 / k).map(symbolOutline(*codepoint, side)),
            {},
            brush.color(),
            QPen(brush, side * extra),
            extra > 0};
        made.pen.setJoinStyle(Qt::RoundJoin);
        const double reach = side * extra;
        made.bounds = made.path.boundingRect().adjusted(-reach, -reach, reach, reach);
        return made;
    };
    if (const auto* colour = std::get_if<Color>(&paint);
        colour && drawCachedSymbol(painter,
                                   {*codepoint, side, QPointF(box.midX(), box.midY()), qtColor(*colour),
                                    extra > 0 ? side * extra : 0},
                                   drawing)) {
        return;
    }
    const SymbolDrawing symbol = drawing();
    drawInRowBands(painter, symbol.bounds, [&] {
        painter.fillPath(symbol.path, brush);
        if (symbol.stroked) {
            painter.strokePath(symbol.path, symbol.pen);
        }
    });
}

void QtCanvas::drawImage(const Bitmap& image, const Rect& destination, Interpolation interpolation) {
    if (image.isNull()) {
        return;
    }
    const QImage source(reinterpret_cast<const uchar*>(image.data()), image.width(), image.height(), image.width() * 4,
                        QImage::Format_ARGB32_Premultiplied);
    QPainter& painter = current();
    const bool previous = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, interpolation != Interpolation::none);
    painter.drawImage(QRectF(destination.x, destination.y, destination.width, destination.height), source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, previous);
}

} // namespace platform::ui
