#include "Platform/UI/Qt/QtTextSystem.hpp"

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <limits>
#include <string>

namespace platform::ui {

namespace {

Qt::TextElideMode elideMode(TruncationMode mode) {
    switch (mode) {
    case TruncationMode::head:
        return Qt::ElideLeft;
    case TruncationMode::middle:
        return Qt::ElideMiddle;
    case TruncationMode::tail:
        return Qt::ElideRight;
    }
    return Qt::ElideRight;
}

// Plain text only: line feeds become line separators, which Qt's layout breaks at.
QString plainText(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return result;
}

struct Broken {
    TextLayout layout;
    bool overflows = false;
};

Broken breakText(const QString& text, const Font& font, const TextStyle& style, std::optional<double> maxWidth,
                 std::optional<double> maxHeight) {
    const QFont qfont = qtFont(font);
    const QFontMetricsF metrics(qfont);
    constexpr double k = fontSupersampling;
    Broken result;
    TextLayout& layout = result.layout;
    layout.font = font;
    layout.lineHeight = metrics.lineSpacing() / k;
    layout.ascent = metrics.ascent() / k;
    layout.strikeoutOffset = metrics.strikeOutPos() / k;
    layout.lineThickness = std::max(0.5, metrics.lineWidth() / k);
    if (font.tabularDigits) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            layout.digitWidth = std::max(layout.digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)) / k);
        }
    }
    // Qt 6.4 cannot switch on tabular figures, so monospaced digits are set in cells.
    const auto advance = [&](const QString& line) {
        if (layout.digitWidth <= 0) {
            return metrics.horizontalAdvance(line) / k;
        }
        QString others = line;
        others.remove(QRegularExpression(QStringLiteral("[0-9]")));
        return metrics.horizontalAdvance(others) / k + (line.size() - others.size()) * layout.digitWidth;
    };

    int lineLimit = style.lineLimit.value_or(std::numeric_limits<int>::max());
    if (maxHeight && layout.lineHeight > 0) {
        lineLimit =
            std::min(lineLimit, std::max(1, static_cast<int>(std::floor(*maxHeight / layout.lineHeight + 1e-6))));
    }
    lineLimit = std::max(1, lineLimit);

    QTextLayout textLayout(text, qfont);
    QTextOption option;
    option.setWrapMode(maxWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    option.setUseDesignMetrics(true);
    textLayout.setTextOption(option);
    textLayout.setCacheEnabled(false);
    textLayout.beginLayout();
    std::vector<std::pair<int, int>> ranges;
    for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
        line.setLineWidth(maxWidth ? std::max(0.0, *maxWidth) * k : 1e9);
        ranges.emplace_back(line.textStart(), line.textLength());
    }
    textLayout.endLayout();

    const int shown = std::min(static_cast<int>(ranges.size()), lineLimit);
    for (int i = 0; i < shown; ++i) {
        QString lineText = text.mid(ranges[i].first, ranges[i].second);
        while (!lineText.isEmpty() && (lineText.back().isSpace() || lineText.back() == QChar::LineSeparator)) {
            lineText.chop(1);
        }
        const bool last = i == shown - 1;
        double width = advance(lineText);
        if (last && (shown < static_cast<int>(ranges.size()) || (maxWidth && width > *maxWidth + 0.01))) {
            // The rest of the text goes on the last line, truncated to fit.
            QString rest = text.mid(ranges[i].first);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const double limit = maxWidth.value_or(width);
            lineText = metrics.elidedText(rest, elideMode(style.truncation), limit * k);
            width = advance(lineText);
            layout.truncated = true;
            result.overflows = true;
        } else if (maxWidth && width > *maxWidth + 0.01) {
            result.overflows = true;
        }
        layout.lines.push_back({lineText.toStdString(), width, i * layout.lineHeight + layout.ascent});
        layout.size.width = std::max(layout.size.width, width);
    }
    layout.size.height = shown * layout.lineHeight;
    if (maxWidth) {
        layout.size.width = std::min(layout.size.width, std::max(0.0, *maxWidth));
    }
    return result;
}

// Pixels per point of the raster a symbol's parts are read from: gaps of a fraction of a point
// between the bars of a small symbol still show as uninked columns.
constexpr double partRasterScale = 8;

// The runs of the symbol's inked columns: a column is inked where a pixel of it is covered half
// or more, so the antialiased edges of two close shapes do not join them.
std::vector<SymbolPart> inkedColumnRuns(const Bitmap& raster) {
    const auto inked = [&](int x) {
        for (int y = 0; y < raster.height(); ++y) {
            if ((raster.pixel(x, y) >> 24) >= 0x80) {
                return true;
            }
        }
        return false;
    };
    std::vector<SymbolPart> parts;
    const auto width = static_cast<double>(raster.width());
    for (int x = 0; x < raster.width();) {
        if (!inked(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < raster.width() && inked(x)) {
            ++x;
        }
        parts.push_back({start / width, x / width});
    }
    if (parts.empty()) {
        parts.push_back({0, 1});
    }
    return parts;
}

} // namespace

// The texts of a few windows fit in a generation many times over. The widths an expanding or
// collapsing island passes through are laid out once each, and leave with their generation.
constexpr std::size_t cachedLayoutsPerGeneration = 512;

QtTextSystem::QtTextSystem() : m_cache(cachedLayoutsPerGeneration) {}
QtTextSystem::~QtTextSystem() = default;

TextLayout QtTextSystem::layout(std::string_view text, const TextStyle& style, std::optional<double> maxWidth,
                                std::optional<double> maxHeight) const {
    std::string key;
    key.reserve(text.size() + 64);
    key.append(text);
    key.push_back('\0');
    for (const double value : {style.font.size, static_cast<double>(style.font.weight),
                               static_cast<double>(style.font.design), style.font.tabularDigits ? 1.0 : 0.0,
                               static_cast<double>(style.lineLimit.value_or(-1)), static_cast<double>(style.truncation),
                               style.minimumScaleFactor, maxWidth.value_or(-1), maxHeight.value_or(-1)}) {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    if (auto cached = m_cache.find(key)) {
        return *std::move(cached);
    }

    const QString qtext = plainText(text);
    Broken broken = breakText(qtext, style.font, style, maxWidth, maxHeight);
    if (broken.overflows && style.minimumScaleFactor < 1) {
        // Shrink in small steps before truncating, down to the minimum scale factor.
        constexpr double step = 0.05;
        for (double factor = 1 - step; factor >= style.minimumScaleFactor - 1e-9; factor -= step) {
            Broken smaller = breakText(qtext, style.font.sized(style.font.size * factor), style, maxWidth, maxHeight);
            broken = std::move(smaller);
            if (!broken.overflows) {
                break;
            }
        }
    }

    m_cache.store(std::move(key), broken.layout);
    return broken.layout;
}

std::vector<SymbolPart> QtTextSystem::symbolParts(std::optional<char32_t> codepoint, double pointSize,
                                                  Weight weight) const {
    const auto key = std::make_tuple(codepoint, pointSize, weight);
    const std::lock_guard lock(m_partsMutex);
    if (const auto found = m_parts.find(key); found != m_parts.end()) {
        return found->second;
    }
    const Bitmap raster = renderToImage(
        [&](Canvas& canvas, Size size) {
            canvas.drawSymbol(codepoint, {0, 0, size.width, size.height}, pointSize, weight, Color::black);
        },
        {pointSize, pointSize}, partRasterScale);
    return m_parts.emplace(key, inkedColumnRuns(raster)).first->second;
}

const QtTextSystem& QtTextSystem::shared() {
    static const QtTextSystem system;
    return system;
}

LayoutTree layout(const View& view, Size size, const EnvironmentValues& environment) {
    return layout(view, size, QtTextSystem::shared(), environment);
}

} // namespace platform::ui
