#include "DovuNotchApp/Views/Island/NotchVariableColorSymbol.hpp"

#include "Platform/UI/Animation/Timeline.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"
#include "Platform/UI/Text/TextLayout.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <optional>
#include <vector>

namespace notch {

using namespace platform::ui;
using platform::Rect;
using platform::Size;

namespace {

constexpr double sweepSeconds = 1.2;
// Width of the band that lights the parts, as a share of the symbol's width.
constexpr double bandShare = 0.45;
constexpr double restingOpacity = 0.35;

// The parts lit at a point of the sweep, and the next point at which that changes.
struct LitParts {
    // [first, end) of the symbol's parts, left to right.
    std::size_t first = 0;
    std::size_t end = 0;
    double nextChange = 2;
};

// The band crosses the symbol once a sweep and a part is lit while the band covers its centre:
// from when the band's leading edge reaches it until its trailing edge leaves it.
LitParts litParts(const std::vector<SymbolPart>& parts, double sweep) {
    LitParts lit;
    std::optional<std::size_t> firstLit;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const double on = parts[index].centre() / (1 + bandShare);
        const double off = (parts[index].centre() + bandShare) / (1 + bandShare);
        if (on <= sweep && sweep < off) {
            firstLit = firstLit.value_or(index);
            lit.end = index + 1;
        }
        // No part is lit as a sweep ends or starts: the next change may be in the next sweep.
        for (const double change : {on, off, on + 1}) {
            if (change > sweep && change < lit.nextChange) {
                lit.nextChange = change;
            }
        }
    }
    lit.first = firstLit.value_or(0);
    return lit;
}

// Where the lit parts' span ends towards a neighbour: halfway across the gap, so a part's
// antialiased edge lights with it.
double spanEdge(const std::vector<SymbolPart>& parts, std::size_t boundary) {
    if (boundary == 0) {
        return 0;
    }
    if (boundary == parts.size()) {
        return 1;
    }
    return (parts[boundary - 1].right + parts[boundary].left) / 2;
}

} // namespace

View variableColorSymbol(std::string name, Font font, Color color) {
    const std::optional<SymbolEntry> entry = lookupSymbol(name);
    const std::optional<char32_t> codepoint = entry ? std::optional<char32_t>(entry->codepoint) : std::nullopt;
    // The symbol keeps its place unseen and a canvas over it draws it: the resting symbol whole and
    // the lit one over the lit parts. A frame comes only when a part goes on or off.
    return Symbol(std::move(name))
        .font(font)
        .foreground(color.opacity(restingOpacity))
        .opacity(0)
        .overlay(KeyframeAnimator(
            {KeyframeTrack(0, {Keyframe{1, sweepSeconds}})}, KeyframeRepeat::forever,
            [codepoint, font, color](const std::vector<double>& values, const TextSystem& textSystem) {
                const double sweep = values.front();
                const std::vector<SymbolPart> parts = textSystem.symbolParts(codepoint, font.size, font.weight);
                const LitParts lit = litParts(parts, sweep);
                const double left = spanEdge(parts, lit.first);
                const double right = spanEdge(parts, lit.end);
                View canvas =
                    CanvasView([=](Canvas& canvas, Size size) {
                        const Rect box{0, 0, size.width, size.height};
                        // At rest (reduced motion) the whole symbol is lit.
                        if (sweep >= 1) {
                            canvas.drawSymbol(codepoint, box, font.size, font.weight, color);
                            return;
                        }
                        canvas.drawSymbol(codepoint, box, font.size, font.weight, color.opacity(restingOpacity));
                        if (lit.first == lit.end) {
                            return;
                        }
                        Path span;
                        span.addRect(Rect{left * size.width, 0, (right - left) * size.width, size.height});
                        canvas.clip(span);
                        canvas.drawSymbol(codepoint, box, font.size, font.weight, color);
                    }).allowsHitTesting(false);
                return KeyframeStep{std::move(canvas), lit.nextChange * sweepSeconds};
            }))
        .testId("variableColorSymbol");
}

} // namespace notch
