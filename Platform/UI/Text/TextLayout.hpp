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

// Measures and breaks plain text. The Qt backend uses Qt's text layout with the system font;
// tests may hand in a fixed-advance fake for exact numbers.
class TextSystem {
public:
    virtual ~TextSystem() = default;
    // Breaks `text` to `maxWidth` (none: one line per paragraph) and at most as many lines as
    // the line limit and `maxHeight` allow, truncating the last line as the style asks.
    virtual TextLayout layout(std::string_view text, const TextStyle& style, std::optional<double> maxWidth,
                              std::optional<double> maxHeight) const = 0;
};

} // namespace platform::ui
