// Layout and painting of a tree the size of the expanded island (about 200 nodes) at 2x, the
// work of one animation frame, beside a hand-written QPainter program drawing the same picture.
#include "Platform/UI/Qt/QtCanvas.hpp"
#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "bench/Platform/OffscreenApplication.hpp"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform::ui;

constexpr Color accent = Color::hex(0x66D9EF);
constexpr platform::Size islandSize{460, 240};
constexpr double displayScale = 2;

View iconButton(const std::string& symbol, bool active) {
    return Symbol(symbol)
        .font(Font::system(11, Weight::semibold))
        .foreground(active ? accent : Color::white.opacity(0.8))
        .frame(Width{22}, Height{22})
        .background(Circle().fill(Color::white.opacity(active ? 0.16 : 0.08)))
        .overlay(Circle().strokeBorder(Color::white.opacity(0.12), 0.6));
}

View tabPill(const std::string& title, const std::string& symbol, bool active) {
    return HStack(Spacing{4},
                  {
                      Symbol(symbol).font(Font::system(10, Weight::semibold)),
                      Text(title).font(Font::system(10.5, Weight::semibold)).lineLimit(1),
                  })
        .foreground(active ? Color::black : Color::white.opacity(0.78))
        .padding(Edges::horizontal, 9)
        .padding(Edges::vertical, 5)
        .background(Capsule().fill(active ? ShapeStyle(accent) : ShapeStyle(Color::white.opacity(0.07))));
}

View card(int index) {
    return VStack(HAlign::leading, Spacing{4},
                  {
                      HStack(Spacing{5},
                             {
                                 Symbol("bolt.fill").font(Font::system(10, Weight::bold)).foreground(accent),
                                 Text("Sibling app " + std::to_string(index))
                                     .font(Font::system(11, Weight::semibold))
                                     .lineLimit(1),
                                 Spacer(4),
                                 Circle().fill(Color::hex(0x3EE6A8)).frame(Width{5}, Height{5}),
                             }),
                      Text("Live status line " + std::to_string(index * 7) + " items")
                          .font(Font::system(10))
                          .foreground(Color::white.opacity(0.72))
                          .lineLimit(1)
                          .truncation(TruncationMode::tail),
                      Text(std::to_string(index * 13) + "%").font(Font::system(15, Weight::bold).monospacedDigit()),
                  })
        .padding(8)
        .frame(Frame::fillWidth(Alignment::leading))
        .background(RoundedRectangle(10).fill(Color::white.opacity(0.05)))
        .overlay(RoundedRectangle(10).strokeBorder(Color::white.opacity(0.08), 0.7));
}

View expandedIsland() {
    const std::vector<std::pair<std::string, std::string>> tabs{{"Suite", "square.grid.2x2.fill"},
                                                                {"Media", "music.note"},
                                                                {"Shelf", "tray.full.fill"},
                                                                {"Meet & Cam", "video.fill"}};
    const std::vector<int> rows{0, 1};
    const View header = HStack(Spacing{0},
                               {
                                   HStack(Spacing{6},
                                          {
                                              Circle().fill(accent).frame(Width{13}, Height{13}),
                                              Text("DovuNotch").font(Font::system(11, Weight::bold)),
                                          })
                                       .frame(Frame::fillWidth(Alignment::leading)),
                                   View(Color::clear).frame(Width{168}, Height{1}),
                                   HStack(Spacing{4}, {iconButton("magnifyingglass", false),
                                                       iconButton("pin.fill", true), iconButton("gearshape", false)})
                                       .frame(Frame::fillWidth(Alignment::trailing)),
                               })
                            .frame(Height{32});
    const View tabStrip =
        HStack(Spacing{4}, {ForEach(
                               tabs, [](const auto& tab) { return tab.first; },
                               [&](const auto& tab) { return tabPill(tab.first, tab.second, tab.first == "Suite"); })});
    const View grid = VStack(Spacing{6}, {ForEach(
                                             rows, [](int row) { return row; },
                                             [](int row) {
                                                 return HStack(Spacing{6}, {card(row * 2), card(row * 2 + 1)});
                                             })});
    const View toast = HStack(Spacing{6},
                              {
                                  Symbol("checkmark.circle.fill").font(Font::system(10.5)),
                                  Text("Copied to the shelf").font(Font::system(10.5, Weight::medium)).lineLimit(1),
                              })
                           .padding(Edges::horizontal, 10)
                           .padding(Edges::vertical, 5)
                           .background(Capsule().fill(Color::black.opacity(0.92)))
                           .padding(Edges::bottom, 6);
    const View surface = ZStack(
        {View(Color::black), View(LinearGradient{Gradient::evenlySpaced({Color::black, Color::hex(0x0C1F2B, 0.95)})})});
    return ZStack(Alignment::bottom,
                  {
                      surface,
                      VStack(Spacing{7}, {header, tabStrip, grid.frame(Frame::fill(Alignment::top))})
                          .padding(Edges::horizontal, 12)
                          .padding(Edges::bottom, 10),
                      toast,
                  })
        .frame(Frame::fill())
        .clip(UnevenRoundedRectangle(0, 22))
        .overlay(UnevenRoundedRectangle(0, 22).strokeBorder(accent.opacity(0.28), 0.85));
}

std::size_t countElements(const Element& element) {
    std::size_t count = 1;
    for (const auto& child : element.children) {
        count += countElements(*child);
    }
    return count;
}

// The same island drawn by a hand-written QPainter program: its geometry worked out once from
// the font metrics, as a widget would when resized, and each frame only painted. The fonts,
// glyph outlines and shapes are the ones the view layer uses, so the two pictures match.
class HandDrawnIsland {
public:
    HandDrawnIsland() {
        const double width = islandSize.width;
        const double height = islandSize.height;
        const double contentWidth = width - 24;
        m_outline = shapePath([&](Path& path) {
            path.addRoundedRect({0, 0, width, height}, CornerRadii{0, 0, 22, 22});
        });
        m_border = shapePath([&](Path& path) {
            path.addRoundedRect({0.425, 0.425, width - 0.85, height - 0.85}, CornerRadii{0, 0, 22 - 0.425, 22 - 0.425});
        });
        QLinearGradient gradient(0, 0, 0, height);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, qColor(Color::hex(0x0C1F2B, 0.95)));
        m_surface = gradient;

        // Header: the app's dot and name at the left, three round buttons at the right.
        m_layer->fills.push_back({ellipse({12, 9.5, 13, 13}), qColor(accent)});
        addLabel("DovuNotch", Font::system(11, Weight::bold), 31, 0, 32, Color::white);
        const std::vector<std::pair<const char*, bool>> buttons{
            {"magnifyingglass", false}, {"pin.fill", true}, {"gearshape", false}};
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            const double x = width - 12 - 74 + 26 * static_cast<double>(index);
            const bool active = buttons[index].second;
            m_layer->fills.push_back({ellipse({x, 5, 22, 22}), qColor(Color::white.opacity(active ? 0.16 : 0.08))});
            addSymbol(buttons[index].first, Font::system(11, Weight::semibold), x + 11, 16,
                      active ? accent : Color::white.opacity(0.8));
            m_layer->strokes.push_back({ellipse({x + 0.3, 5.3, 21.4, 21.4}), pen(Color::white.opacity(0.12), 0.6)});
        }

        // Tabs: capsules centred under the header.
        const Font tabFont = Font::system(10.5, Weight::semibold);
        const double tabHeight = std::max(12.0, lineHeight(tabFont)) + 10;
        const std::vector<std::pair<const char*, const char*>> tabs{{"Suite", "square.grid.2x2.fill"},
                                                                    {"Media", "music.note"},
                                                                    {"Shelf", "tray.full.fill"},
                                                                    {"Meet & Cam", "video.fill"}};
        std::vector<double> tabWidths;
        double stripWidth = -4;
        for (const auto& tab : tabs) {
            tabWidths.push_back(9 + 12 + 4 + advance(tab.first, tabFont) + 9);
            stripWidth += tabWidths.back() + 4;
        }
        double tabX = 12 + (contentWidth - stripWidth) / 2;
        const double tabY = 32 + 7;
        for (std::size_t index = 0; index < tabs.size(); ++index) {
            const bool active = index == 0;
            const Color ink = active ? Color::black : Color::white.opacity(0.78);
            m_layer->fills.push_back({capsule({tabX, tabY, tabWidths[index], tabHeight}),
                                      qColor(active ? accent : Color::white.opacity(0.07))});
            addSymbol(tabs[index].second, Font::system(10, Weight::semibold), tabX + 9 + 6, tabY + tabHeight / 2, ink);
            addLabel(tabs[index].first, tabFont, tabX + 9 + 12 + 4, tabY, tabHeight, ink);
            tabX += tabWidths[index] + 4;
        }

        // Cards: two rows of two.
        const Font titleFont = Font::system(11, Weight::semibold);
        const Font statusFont = Font::system(10);
        const Font figureFont = Font::system(15, Weight::bold).monospacedDigit();
        const double titleHeight = std::max(12.0, lineHeight(titleFont));
        const double cardHeight = 8 + titleHeight + 4 + lineHeight(statusFont) + 4 + lineHeight(figureFont) + 8;
        const double cardWidth = (contentWidth - 6) / 2;
        const double gridY = tabY + tabHeight + 7;
        for (int index = 0; index < 4; ++index) {
            const double x = 12 + (index % 2) * (cardWidth + 6);
            const double y = gridY + (index / 2) * (cardHeight + 6);
            m_layer->fills.push_back(
                {roundedRect({x, y, cardWidth, cardHeight}, 10), qColor(Color::white.opacity(0.05))});
            double line = y + 8;
            addSymbol("bolt.fill", Font::system(10, Weight::bold), x + 8 + 6, line + titleHeight / 2, accent);
            addLabel("Sibling app " + std::to_string(index), titleFont, x + 8 + 12 + 5, line, titleHeight,
                     Color::white);
            m_layer->fills.push_back(
                {ellipse({x + cardWidth - 8 - 5, line + (titleHeight - 5) / 2, 5, 5}), qColor(Color::hex(0x3EE6A8))});
            line += titleHeight + 4;
            addLabel("Live status line " + std::to_string(index * 7) + " items", statusFont, x + 8, line,
                     lineHeight(statusFont), Color::white.opacity(0.72));
            line += lineHeight(statusFont) + 4;
            addLabel(std::to_string(index * 13) + "%", figureFont, x + 8, line, lineHeight(figureFont), Color::white);
            m_layer->strokes.push_back({roundedRect({x + 0.35, y + 0.35, cardWidth - 0.7, cardHeight - 0.7}, 10),
                                        pen(Color::white.opacity(0.08), 0.7)});
        }

        // The toast over the bottom edge.
        const Font toastFont = Font::system(10.5, Weight::medium);
        const std::string toast = "Copied to the shelf";
        const double toastWidth = 10 + 10.5 * 1.2 + 6 + advance(toast, toastFont) + 10;
        const double toastHeight = std::max(10.5 * 1.2, lineHeight(toastFont)) + 10;
        const double toastX = (width - toastWidth) / 2;
        const double toastY = height - 6 - toastHeight;
        // Drawn over the cards.
        m_layer = &m_layers[1];
        m_layer->fills.push_back(
            {capsule({toastX, toastY, toastWidth, toastHeight}), qColor(Color::black.opacity(0.92))});
        addSymbol("checkmark.circle.fill", Font::system(10.5), toastX + 10 + 6.3, toastY + toastHeight / 2,
                  Color::white);
        addLabel(toast, toastFont, toastX + 10 + 10.5 * 1.2 + 6, toastY, toastHeight, Color::white);
    }

    // One frame, the way a paint event draws it.
    void paint(QPainter& painter) const {
        painter.save();
        painter.scale(displayScale, displayScale);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setClipPath(m_outline);
        painter.fillRect(QRectF(0, 0, islandSize.width, islandSize.height), Qt::black);
        painter.fillRect(QRectF(0, 0, islandSize.width, islandSize.height), m_surface);
        for (const Layer& layer : m_layers) {
            paintLayer(painter, layer);
        }
        painter.setClipping(false);
        painter.strokePath(m_border, pen(accent.opacity(0.28), 0.85));
        painter.restore();
    }

private:
    struct Fill {
        QPainterPath path;
        QColor color;
    };
    struct Stroke {
        QPainterPath path;
        QPen pen;
    };
    struct Glyph {
        QPainterPath outline;
        QColor color;
        double weight;
        QPen pen;
    };
    // Pieces of a line at their offsets in device pixels: monospaced digits sit in cells.
    struct Label {
        std::vector<std::pair<double, QString>> pieces;
        QFont font;
        QPointF origin;
        QColor color;
    };

    struct Layer {
        std::vector<Fill> fills;
        std::vector<Stroke> strokes;
        std::vector<Glyph> glyphs;
        std::vector<Label> labels;
    };

    static void paintLayer(QPainter& painter, const Layer& layer) {
        for (const Fill& fill : layer.fills) {
            painter.fillPath(fill.path, fill.color);
        }
        for (const Stroke& stroke : layer.strokes) {
            painter.strokePath(stroke.path, stroke.pen);
        }
        for (const Glyph& glyph : layer.glyphs) {
            painter.fillPath(glyph.outline, glyph.color);
            if (glyph.weight > 0) {
                painter.strokePath(glyph.outline, glyph.pen);
            }
        }
        for (const Label& label : layer.labels) {
            painter.save();
            painter.translate(label.origin);
            painter.scale(1 / displayScale, 1 / displayScale);
            painter.setFont(label.font);
            painter.setPen(label.color);
            for (const auto& [offset, piece] : label.pieces) {
                painter.drawText(QPointF(offset, 0), piece);
            }
            painter.restore();
        }
    }

    static QColor qColor(const Color& color) {
        return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                                static_cast<float>(color.blue), static_cast<float>(color.alpha));
    }
    static QPen pen(const Color& color, double width) {
        QPen line(qColor(color), width);
        line.setCapStyle(Qt::FlatCap);
        line.setJoinStyle(Qt::MiterJoin);
        return line;
    }
    template <typename Add>
    static QPainterPath shapePath(Add add) {
        Path path;
        add(path);
        return qtPainterPath(path, FillRule::nonZero);
    }
    static QPainterPath ellipse(const platform::Rect& rect) {
        return shapePath([&](Path& path) { path.addEllipse(rect); });
    }
    static QPainterPath roundedRect(const platform::Rect& rect, double radius) {
        return shapePath([&](Path& path) { path.addRoundedRect(rect, radius); });
    }
    static QPainterPath capsule(const platform::Rect& rect) { return roundedRect(rect, rect.height / 2); }

    static QFontMetricsF metrics(const Font& font) { return QFontMetricsF(qtFont(font)); }
    static double lineHeight(const Font& font) { return metrics(font).lineSpacing() / fontSupersampling; }
    static double advance(const std::string& text, const Font& font) {
        return metrics(font).horizontalAdvance(QString::fromStdString(text)) / fontSupersampling;
    }

    // Qt 6.4 cannot switch on tabular figures, so each digit is centred in a cell as wide as the
    // widest digit.
    static std::vector<std::pair<double, QString>> pieces(const QString& text, const Font& font, const QFont& drawn) {
        if (!font.tabularDigits) {
            return {{0, text}};
        }
        const QFontMetricsF measured(qtFont(font));
        double cell = 0;
        for (char digit = '0'; digit <= '9'; ++digit) {
            cell = std::max(cell, measured.horizontalAdvance(QLatin1Char(digit)) / fontSupersampling * displayScale);
        }
        const QFontMetricsF metrics(drawn);
        std::vector<std::pair<double, QString>> result;
        double x = 0;
        for (const QChar character : text) {
            if (character.isDigit()) {
                result.emplace_back(x + (cell - metrics.horizontalAdvance(character)) / 2, QString(character));
                x += cell;
            } else {
                result.emplace_back(x, QString(character));
                x += metrics.horizontalAdvance(character);
            }
        }
        return result;
    }

    // A line of text vertically centred in a row from `top` of `rowHeight`.
    void addLabel(const std::string& text, const Font& font, double x, double top, double rowHeight,
                  const Color& color) {
        QFont drawn = qtFont(font);
        const double ascent = QFontMetricsF(drawn).ascent() / fontSupersampling;
        drawn.setPixelSize(static_cast<int>(std::lround(font.size * displayScale)));
        m_layer->labels.push_back({pieces(QString::fromStdString(text), font, drawn), drawn,
                                   QPointF(x, top + (rowHeight - lineHeight(font)) / 2 + ascent), qColor(color)});
    }

    // A symbol in its square of 1.2 times the font's size, centred on (centerX, centerY).
    void addSymbol(const char* name, const Font& font, double centerX, double centerY, const Color& color) {
        const double side = font.size * 1.2;
        const QFont glyphFont = symbolFont(side);
        const char32_t codepoint = lookupSymbol(name)->codepoint;
        const QString text = QString::fromUcs4(&codepoint, 1);
        const QFontMetricsF glyphMetrics(glyphFont);
        QPainterPath outline;
        outline.addText(
            QPointF(-glyphMetrics.horizontalAdvance(text) / 2, (glyphMetrics.ascent() - glyphMetrics.descent()) / 2),
            glyphFont, text);
        outline = QTransform::fromTranslate(centerX, centerY)
                      .scale(1 / fontSupersampling, 1 / fontSupersampling)
                      .map(outline);
        const double weight = font.weight == Weight::bold ? 0.032 : font.weight == Weight::semibold ? 0.022 : 0;
        QPen stroke(qColor(color), side * weight);
        stroke.setJoinStyle(Qt::RoundJoin);
        m_layer->glyphs.push_back({outline, qColor(color), weight, stroke});
    }

    QPainterPath m_outline;
    QPainterPath m_border;
    QBrush m_surface;
    Layer m_layers[2];
    Layer* m_layer = &m_layers[0];
};

QImage islandImage() {
    return QImage(static_cast<int>(islandSize.width * displayScale), static_cast<int>(islandSize.height * displayScale),
                  QImage::Format_ARGB32_Premultiplied);
}

// Building the tree and laying it out: what a rebuild costs before painting.
void layoutExpandedIsland(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    std::size_t nodes = 0;
    for (auto _ : state) {
        const LayoutTree tree = layout(expandedIsland(), islandSize);
        nodes = countElements(*tree.root().element());
        benchmark::DoNotOptimize(tree.root().frame());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(layoutExpandedIsland)->Unit(benchmark::kMicrosecond);

// Turning the laid-out tree into its display list and replaying it at 2x.
void paintExpandedIsland(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    const LayoutTree tree = layout(expandedIsland(), islandSize);
    QImage image = islandImage();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        const DisplayList list = tree.displayList();
        QPainter painter(&image);
        QtCanvas canvas(painter, islandSize, displayScale);
        list.replay(canvas);
        state.counters["commands"] = static_cast<double>(list.size());
    }
}
BENCHMARK(paintExpandedIsland)->Unit(benchmark::kMicrosecond);

// A time-driven view's frame: the list replayed into a small area inside a card, the window
// clipped to it, the way a window repaints one view's rectangle.
void repaintSmallArea(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    const LayoutTree tree = layout(expandedIsland(), islandSize);
    const DisplayList list = tree.displayList();
    const platform::Rect area{40, 84, 24, 24};
    QImage image = islandImage();
    image.fill(Qt::transparent);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(
            QRectF(area.x * displayScale, area.y * displayScale, area.width * displayScale, area.height * displayScale)
                .toAlignedRect());
        QtCanvas canvas(painter, islandSize, displayScale);
        list.replay(canvas, area);
    }
}
BENCHMARK(repaintSmallArea)->Unit(benchmark::kMicrosecond);

// The hand-written program's frame.
void paintHandDrawnIsland(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    const HandDrawnIsland island;
    QImage image = islandImage();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        island.paint(painter);
    }
}
BENCHMARK(paintHandDrawnIsland)->Unit(benchmark::kMicrosecond);

QImage viewLayerFrame(const DisplayList* laidOut) {
    QImage image = islandImage();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QtCanvas canvas(painter, islandSize, displayScale);
    if (laidOut != nullptr) {
        laidOut->replay(canvas);
    } else {
        layout(expandedIsland(), islandSize).displayList().replay(canvas);
    }
    return image;
}

QImage handDrawnFrame(const HandDrawnIsland& island) {
    QImage image = islandImage();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    island.paint(painter);
    return image;
}

// The share of pixels with a channel more than 16 levels apart, as the golden image tests count.
double differingShare(const QImage& one, const QImage& other) {
    int differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x) {
            const int apart = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                        std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            differing += apart > 16 ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (one.width() * one.height());
}

// The view layer's frame against the hand-written one's, timed in turns so that the machine's
// load falls on both alike: a full frame (rebuild, layout and paint) and painting alone. The
// two pictures are compared first; DOVU_BENCH_IMAGES names a folder to write them to.
void viewLayerAgainstHandDrawn(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    const HandDrawnIsland island;
    const DisplayList laidOut = layout(expandedIsland(), islandSize).displayList();
    const QImage viewImage = viewLayerFrame(&laidOut);
    const QImage handImage = handDrawnFrame(island);
    if (const char* folder = std::getenv("DOVU_BENCH_IMAGES")) {
        viewImage.save(QString::fromLocal8Bit(folder) + "/view-layer.png");
        handImage.save(QString::fromLocal8Bit(folder) + "/hand-drawn.png");
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration full{}, paint{}, hand{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(viewLayerFrame(nullptr));
        const auto laidOutStart = Clock::now();
        benchmark::DoNotOptimize(viewLayerFrame(&laidOut));
        const auto handStart = Clock::now();
        benchmark::DoNotOptimize(handDrawnFrame(island));
        const auto end = Clock::now();
        full += laidOutStart - start;
        paint += handStart - laidOutStart;
        hand += end - handStart;
    }
    state.counters["full frame ratio"] = std::chrono::duration<double>(full) / std::chrono::duration<double>(hand);
    state.counters["paint ratio"] = std::chrono::duration<double>(paint) / std::chrono::duration<double>(hand);
    state.counters["hand-drawn us"] =
        std::chrono::duration<double, std::micro>(hand).count() / static_cast<double>(state.iterations());
    state.counters["differing pixels %"] = 100 * differingShare(viewImage, handImage);
}
BENCHMARK(viewLayerAgainstHandDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
