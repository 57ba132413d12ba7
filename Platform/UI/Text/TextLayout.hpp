#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Text/Font.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

enum class TruncationMode { head, middle, tail };
enum class TextAlignment { leading, center, trailing };

struct TextStyle {
    Font font;
    std::optional<int> lineLimit;
    TruncationMode truncation = TruncationMode::tail;
    double minimumScaleFactor = 1;
    bool operator==(const TextStyle&) const = default;
};

struct TextLine {
    std::string text;
    double width = 0;
    // Distance from the top of the text box to this line's baseline.
    double baseline = 0;
};

// Plain text broken into lines for one width: what a text system measured and what a canvas
// draws. `font` is the font after any scaling down to fit.
struct TextLayout {
    Font font;
    std::vector<TextLine> lines;
    Size size;
    double lineHeight = 0;
    double ascent = 0;
    // Height of the strikethrough line above the baseline, and its thickness.
    double strikeoutOffset = 0;
    double lineThickness = 1;
    // With monospaced digits every digit sits centred in a cell this wide; 0 otherwise.
    double digitWidth = 0;
    bool truncated = false;

    double firstBaseline() const { return lines.empty() ? ascent : lines.front().baseline; }
};

// One of a symbol's parts: a span of its box's width that a separate shape of it inks, from `left`
// to `right` as shares of that width (the glyph grows with its box, so the shares stay).
struct SymbolPart {
    double left = 0;
    double right = 0;

    double centre() const { return (left + right) / 2; }
    bool operator==(const SymbolPart&) const = default;
};

// Measures and breaks plain text, and finds the parts of symbols. The Qt backend uses Qt's text
// layout with the system font and the icon font's glyphs; tests may hand in a fixed-advance fake
// for exact numbers.
class TextSystem {
public:
    virtual ~TextSystem() = default;
    // Breaks `text` to `maxWidth` (none: one line per paragraph) and at most as many lines as
    // the line limit and `maxHeight` allow, truncating the last line as the style asks.
    virtual TextLayout layout(std::string_view text, const TextStyle& style, std::optional<double> maxWidth,
                              std::optional<double> maxHeight) const = 0;
    // The parts of the symbol drawn for `codepoint` (the placeholder when empty) at `pointSize` and
    // `weight`, left to right and apart from each other: at least one.
    virtual std::vector<SymbolPart> symbolParts(std::optional<char32_t> codepoint, double pointSize,
                                                Weight weight) const = 0;
};

} // namespace platform::ui
