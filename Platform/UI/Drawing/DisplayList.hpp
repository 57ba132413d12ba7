#pragma once

#include "Platform/UI/Drawing/Canvas.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform::ui {

using DrawCallback = std::function<void(Canvas&, Size)>;

namespace draw {

struct PushClip {
    Path path;
    FillRule rule = FillRule::nonZero;
    Antialiasing antialiasing = Antialiasing::on;
};
struct PushTransform {
    AffineTransform transform;
};
struct PushLayer {
    double opacity = 1;
    BlendMode blendMode = BlendMode::normal;
    std::optional<Shadow> shadow;
    std::optional<Rect> bounds;
};
// Ends the innermost push of any kind.
struct Pop {};
struct FillPath {
    Path path;
    Paint paint;
    FillRule rule = FillRule::nonZero;
    Antialiasing antialiasing = Antialiasing::on;
};
struct StrokePath {
    Path path;
    Paint paint;
    StrokeStyle style;
};
struct DrawText {
    std::shared_ptr<const TextLayout> layout;
    TextPlacement placement;
    Paint paint;
};
struct DrawSymbol {
    std::optional<char32_t> codepoint;
    Rect box;
    double pointSize = 13;
    Weight weight = Weight::regular;
    Paint paint;
};
struct DrawImage {
    Bitmap image;
    Rect destination;
    Interpolation interpolation = Interpolation::medium;
};
// A drawing callback with its own coordinates: origin at `frame`'s top left.
struct DrawCustom {
    DrawCallback callback;
    Rect frame;
};

} // namespace draw

using DisplayOperation =
    std::variant<draw::PushClip, draw::PushTransform, draw::PushLayer, draw::Pop, draw::FillPath, draw::StrokePath,
                 draw::DrawText, draw::DrawSymbol, draw::DrawImage, draw::DrawCustom>;

// One drawing command and the identity of the node that made it.
struct DisplayCommand {
    std::uint64_t identity = 0;
    DisplayOperation operation;
};

// The flat list of drawing commands a laid-out tree produces, in painting order.
class DisplayList {
public:
    void append(std::uint64_t identity, DisplayOperation operation) {
        m_commands.push_back({identity, std::move(operation)});
    }
    const std::vector<DisplayCommand>& commands() const { return m_commands; }
    // Puts `commands` in place of those from `first` up to `end`.
    void replace(std::size_t first, std::size_t end, DisplayList commands);
    std::size_t size() const { return m_commands.size(); }

    // Replays every command on `canvas`, whose coordinates must be the tree's points. With an
    // `area` (in those points), only what can show inside it is drawn: a window repainting the
    // rectangle of one view skips everything that misses it, clips and layers with all they hold.
    void replay(Canvas& canvas, std::optional<Rect> area = std::nullopt) const;
    // The two halves of a replay of `area` split at a command: the commands before `end`, and
    // those from `first` on inside the clips and transforms still open there. Drawn one over
    // the other they paint what the whole replay does, where no layer is open at the split.
    void replayBefore(Canvas& canvas, Rect area, std::size_t end) const;
    void replayFrom(Canvas& canvas, Rect area, std::size_t first) const;
    bool isInsideLayerAt(std::size_t index) const;

    // Where, in the tree's points, this list paints otherwise than `before` did: a tree built
    // again after a small change (a progress bar grown) repaints only there. None when that is
    // not known: the clips, transforms or layers differ, something inside a layer changed (its
    // shadow may reach anywhere) or a command paints where it cannot tell.
    std::optional<std::vector<Rect>> changedAreas(const DisplayList& before) const;

private:
    void replayRange(Canvas& canvas, std::optional<Rect> area, std::size_t first, std::size_t end) const;

    std::vector<DisplayCommand> m_commands;
};

} // namespace platform::ui
