#pragma once

#include "Platform/UI/Text/TextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform::ui::test {

// Every character advances 0.6 of the font size, lines are 1.25 of it and the baseline sits
// at 1.0: exact numbers for layout tests. Breaks at spaces and truncates with "…" at the tail.
// Every symbol has the three parts of `symbolPartsOfEvery`.
class FakeTextSystem final : public TextSystem {
public:
    static constexpr double advance = 0.6;
    static constexpr double lineFactor = 1.25;

    TextLayout layout(std::string_view text, const TextStyle& style, std::optional<double> maxWidth,
                      std::optional<double> maxHeight) const override {
        TextLayout result = breakAt(text, style.font, style, maxWidth, maxHeight);
        for (double factor = 1; result.truncated && factor - 0.05 >= style.minimumScaleFactor - 1e-9;) {
            factor -= 0.05;
            result = breakAt(text, style.font.sized(style.font.size * factor), style, maxWidth, maxHeight);
        }
        return result;
    }

    static constexpr SymbolPart symbolPartsOfEvery[] = {{0.1, 0.3}, {0.4, 0.6}, {0.7, 0.9}};

    std::vector<SymbolPart> symbolParts(std::optional<char32_t>, double, Weight) const override {
        return {std::begin(symbolPartsOfEvery), std::end(symbolPartsOfEvery)};
    }

private:
    static double widthOf(const std::string& text, const Font& font) {
        return static_cast<double>(text.size()) * advance * font.size;
    }

    static TextLayout breakAt(std::string_view text, const Font& font, const TextStyle& style,
                              std::optional<double> maxWidth, std::optional<double> maxHeight) {
        TextLayout layout;
        layout.font = font;
        layout.lineHeight = font.size * lineFactor;
        layout.ascent = font.size;
        std::vector<std::string> lines;
        std::istringstream words{std::string(text)};
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (maxWidth && !line.empty() && widthOf(candidate, font) > *maxWidth + 1e-9) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.empty() || lines.empty()) {
            lines.push_back(line);
        }
        int limit = style.lineLimit.value_or(1 << 20);
        if (maxHeight) {
            limit = std::min(limit, std::max(1, static_cast<int>(std::floor(*maxHeight / layout.lineHeight + 1e-9))));
        }
        if (static_cast<int>(lines.size()) > limit) {
            lines.resize(static_cast<std::size_t>(limit));
            lines.back() += "…";
            layout.truncated = true;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string shown = lines[i];
            if (maxWidth && widthOf(shown, font) > *maxWidth + 1e-9) {
                const auto fits =
                    static_cast<std::size_t>(std::max(0.0, std::floor(*maxWidth / (advance * font.size))));
                shown = shown.substr(0, fits > 0 ? fits - 1 : 0) + "…";
                layout.truncated = true;
            }
            const double width = std::min(widthOf(shown, font), maxWidth.value_or(1e12));
            layout.lines.push_back({shown, width, static_cast<double>(i) * layout.lineHeight + layout.ascent});
            layout.size.width = std::max(layout.size.width, width);
        }
        layout.size.height = static_cast<double>(layout.lines.size()) * layout.lineHeight;
        return layout;
    }
};

} // namespace platform::ui::test
