#include "Platform/UI/Drawing/DisplayList.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

enum class PushKind { state, layer };

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Room for what a command paints past its geometry: antialiasing, a text's overhanging glyphs.
constexpr double paintSlack = 2;

Rect mapped(const AffineTransform& transform, const Rect& rect) {
    if (transform.isIdentity()) {
        return rect;
    }
    const Point corners[] = {transform.map(rect.origin()), transform.map({rect.maxX(), rect.minY()}),
                             transform.map({rect.minX(), rect.maxY()}), transform.map({rect.maxX(), rect.maxY()})};
    Rect bounds{corners[0].x, corners[0].y, 0, 0};
    for (const Point& corner : corners) {
        bounds = bounds.united({corner.x, corner.y, 0, 0});
    }
    return bounds;
}

// Where a command may paint, in its own coordinates; none when it is not known.
std::optional<Rect> paintedBounds(const DisplayOperation& operation) {
    return std::visit(Overloaded{
                          [](const draw::PushClip& clip) -> std::optional<Rect> { return clip.path.boundingRect(); },
                          [](const draw::PushTransform&) -> std::optional<Rect> { return std::nullopt; },
                          [](const draw::PushLayer& layer) -> std::optional<Rect> { return layer.bounds; },
                          [](const draw::Pop&) -> std::optional<Rect> { return std::nullopt; },
                          [](const draw::FillPath& fill) -> std::optional<Rect> { return fill.path.boundingRect(); },
                          [](const draw::StrokePath& stroke) -> std::optional<Rect> {
                              // A miter may reach past the path by half its limit times the line's width.
                              const double reach = stroke.style.lineWidth * std::max(1.0, stroke.style.miterLimit) / 2;
                              return stroke.path.boundingRect().insetBy(-reach, -reach);
                          },
                          [](const draw::DrawText& text) -> std::optional<Rect> {
                              const double reach = text.layout->font.size;
                              return text.placement.box.insetBy(-reach, -reach);
                          },
                          [](const draw::DrawSymbol& symbol) -> std::optional<Rect> {
                              return symbol.box.insetBy(-symbol.pointSize / 2, -symbol.pointSize / 2);
                          },
                          [](const draw::DrawImage& image) -> std::optional<Rect> { return image.destination; },
                          [](const draw::DrawCustom& custom) -> std::optional<Rect> { return custom.frame; },
                      },
                      operation);
}

// Halves of a cubic curve given by its four points.
std::pair<std::array<Point, 4>, std::array<Point, 4>> halves(const std::array<Point, 4>& curve) {
    const auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const Point ab = mid(curve[0], curve[1]);
    const Point bc = mid(curve[1], curve[2]);
    const Point cd = mid(curve[2], curve[3]);
    const Point abc = mid(ab, bc);
    const Point bcd = mid(bc, cd);
    const Point middle = mid(abc, bcd);
    return {{curve[0], ab, abc, middle}, {middle, bcd, cd, curve[3]}};
}

// Whether `path`'s outline, with what is painted up to `reach` from it, can touch `area`: a
// curve keeps inside the box of its points (halved a few times where that box comes close), so
// the outline of a rounded panel or card passes well clear of a small area inside it. Where two
// segments meet, a stroke's miter may reach further: `cornerReach`.
bool outlineReaches(const Path& path, const AffineTransform& transform, double reach, const Rect& area,
                    double cornerReach = 0) {
    constexpr int halvings = 4;
    const auto within = [&](std::initializer_list<Point> points, double distance) {
        Rect box{points.begin()->x, points.begin()->y, 0, 0};
        for (const Point& point : points) {
            box = box.united({point.x, point.y, 0, 0});
        }
        return !mapped(transform, box).insetBy(-distance, -distance).intersection(area).isEmpty();
    };
    const auto boxReaches = [&](std::initializer_list<Point> points) { return within(points, reach); };
    const auto cornerReaches = [&](Point point) { return cornerReach > reach && within({point}, cornerReach); };
    const auto curveReaches = [&](const auto& self, const std::array<Point, 4>& curve, int depth) -> bool {
        if (!boxReaches({curve[0], curve[1], curve[2], curve[3]})) {
            return false;
        }
        if (depth == 0) {
            return true;
        }
        const auto [first, second] = halves(curve);
        return self(self, first, depth - 1) || self(self, second, depth - 1);
    };
    const std::vector<Point>& points = path.points();
    std::size_t next = 0;
    Point start;
    Point current;
    for (const Path::Verb verb : path.verbs()) {
        switch (verb) {
        case Path::Verb::move:
            start = current = points[next++];
            if (cornerReaches(current)) {
                return true;
            }
            break;
        case Path::Verb::line:
            if (boxReaches({current, points[next]}) || cornerReaches(points[next])) {
                return true;
            }
            current = points[next++];
            break;
        case Path::Verb::quad: {
            // The same curve as a cubic.
            const Point control = points[next];
            const Point end = points[next + 1];
            const std::array<Point, 4> curve{
                current,
                {current.x + (control.x - current.x) * 2 / 3, current.y + (control.y - current.y) * 2 / 3},
                {end.x + (control.x - end.x) * 2 / 3, end.y + (control.y - end.y) * 2 / 3},
                end};
            if (curveReaches(curveReaches, curve, halvings) || cornerReaches(end)) {
                return true;
            }
            current = end;
            next += 2;
            break;
        }
        case Path::Verb::cubic:
            if (curveReaches(curveReaches, {current, points[next], points[next + 1], points[next + 2]}, halvings) ||
                cornerReaches(points[next + 2])) {
                return true;
            }
            current = points[next + 2];
            next += 3;
            break;
        case Path::Verb::close:
            if (boxReaches({current, start})) {
                return true;
            }
            current = start;
            break;
        }
    }
    return false;
}

// Whether `path`, filled, covers all of `area` and what is painted up to `reach` around it: its
// outline passes clear of that and the area's centre is inside.
bool covers(const Path& path, FillRule rule, const AffineTransform& transform, double reach, const Rect& area) {
    return !outlineReaches(path, transform, reach, area) && path.transformed(transform).contains(area.center(), rule);
}

bool sameLayout(const TextLayout& left, const TextLayout& right) {
    const auto sameLine = [](const TextLine& a, const TextLine& b) {
        return a.text == b.text && a.width == b.width && a.baseline == b.baseline;
    };
    return left.font == right.font && left.size == right.size && left.lineHeight == right.lineHeight &&
           left.ascent == right.ascent && left.strikeoutOffset == right.strikeoutOffset &&
           left.lineThickness == right.lineThickness && left.digitWidth == right.digitWidth &&
           left.truncated == right.truncated &&
           std::equal(left.lines.begin(), left.lines.end(), right.lines.begin(), right.lines.end(), sameLine);
}

// Whether two commands paint the same; a drawing callback is never known to.
bool sameOperation(const DisplayOperation& left, const DisplayOperation& right) {
    if (left.index() != right.index()) {
        return false;
    }
    return std::visit(
        Overloaded{
            [&](const draw::PushClip& a) {
                const auto& b = std::get<draw::PushClip>(right);
                return a.path == b.path && a.rule == b.rule && a.antialiasing == b.antialiasing;
            },
            [&](const draw::PushTransform& a) { return a.transform == std::get<draw::PushTransform>(right).transform; },
            [&](const draw::PushLayer& a) {
                const auto& b = std::get<draw::PushLayer>(right);
                return a.opacity == b.opacity && a.blendMode == b.blendMode && a.shadow == b.shadow &&
                       a.bounds == b.bounds;
            },
            [](const draw::Pop&) { return true; },
            [&](const draw::FillPath& a) {
                const auto& b = std::get<draw::FillPath>(right);
                return a.path == b.path && a.paint == b.paint && a.rule == b.rule && a.antialiasing == b.antialiasing;
            },
            [&](const draw::StrokePath& a) {
                const auto& b = std::get<draw::StrokePath>(right);
                return a.path == b.path && a.paint == b.paint && a.style == b.style;
            },
            [&](const draw::DrawText& a) {
                const auto& b = std::get<draw::DrawText>(right);
                return a.placement.box == b.placement.box && a.placement.lineAlignment == b.placement.lineAlignment &&
                       a.placement.strikethrough == b.placement.strikethrough && a.paint == b.paint &&
                       (a.layout == b.layout || (a.layout && b.layout && sameLayout(*a.layout, *b.layout)));
            },
            [&](const draw::DrawSymbol& a) {
                const auto& b = std::get<draw::DrawSymbol>(right);
                return a.codepoint == b.codepoint && a.box == b.box && a.pointSize == b.pointSize &&
                       a.weight == b.weight && a.paint == b.paint;
            },
            [&](const draw::DrawImage& a) {
                const auto& b = std::get<draw::DrawImage>(right);
                return a.image.storageKey() == b.image.storageKey() && a.image.width() == b.image.width() &&
                       a.image.height() == b.image.height() && a.image.scale() == b.image.scale() &&
                       a.destination == b.destination && a.interpolation == b.interpolation;
            },
            [](const draw::DrawCustom&) { return false; },
        },
        left);
}

bool isPush(const DisplayOperation& operation) {
    return std::holds_alternative<draw::PushClip>(operation) ||
           std::holds_alternative<draw::PushTransform>(operation) || std::holds_alternative<draw::PushLayer>(operation);
}

} // namespace

void DisplayList::replace(std::size_t first, std::size_t end, DisplayList commands) {
    const auto begin = m_commands.begin();
    // A view drawn again each frame mostly keeps its number of commands: the rest stay where they are.
    if (commands.size() == end - first) {
        std::move(commands.m_commands.begin(), commands.m_commands.end(), begin + static_cast<std::ptrdiff_t>(first));
        return;
    }
    m_commands.erase(begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(end));
    m_commands.insert(m_commands.begin() + static_cast<std::ptrdiff_t>(first),
                      std::make_move_iterator(commands.m_commands.begin()),
                      std::make_move_iterator(commands.m_commands.end()));
}

std::optional<std::vector<Rect>> DisplayList::changedAreas(const DisplayList& before) const {
    if (before.m_commands.size() != m_commands.size()) {
        return std::nullopt;
    }
    std::vector<Rect> areas;
    // The transform in effect at each level, and how many of the levels are layers.
    std::vector<AffineTransform> transforms{AffineTransform{}};
    std::vector<bool> layers{false};
    int layerDepth = 0;
    for (std::size_t index = 0; index < m_commands.size(); ++index) {
        const DisplayOperation& now = m_commands[index].operation;
        const DisplayOperation& was = before.m_commands[index].operation;
        const bool same = sameOperation(now, was);
        if (isPush(now) || std::holds_alternative<draw::Pop>(now)) {
            if (!same) {
                return std::nullopt;
            }
            if (const auto* push = std::get_if<draw::PushTransform>(&now)) {
                transforms.push_back(transforms.back().after(push->transform));
                layers.push_back(false);
            } else if (isPush(now)) {
                const bool layer = std::holds_alternative<draw::PushLayer>(now);
                transforms.push_back(transforms.back());
                layers.push_back(layer);
                layerDepth += layer ? 1 : 0;
            } else if (transforms.size() > 1) {
                layerDepth -= layers.back() ? 1 : 0;
                transforms.pop_back();
                layers.pop_back();
            }
            continue;
        }
        if (same) {
            continue;
        }
        const std::optional<Rect> nowBounds = paintedBounds(now);
        const std::optional<Rect> wasBounds = paintedBounds(was);
        if (layerDepth > 0 || !nowBounds || !wasBounds) {
            return std::nullopt;
        }
        for (const Rect& bounds : {*nowBounds, *wasBounds}) {
            areas.push_back(mapped(transforms.back(), bounds).insetBy(-paintSlack, -paintSlack));
        }
    }
    return areas;
}

void DisplayList::replay(Canvas& canvas, std::optional<Rect> area) const {
    replayRange(canvas, area, 0, m_commands.size());
}

void DisplayList::replayBefore(Canvas& canvas, Rect area, std::size_t end) const {
    replayRange(canvas, area, 0, end);
}

void DisplayList::replayFrom(Canvas& canvas, Rect area, std::size_t first) const {
    replayRange(canvas, area, first, m_commands.size());
}

bool DisplayList::isInsideLayerAt(std::size_t index) const {
    std::vector<PushKind> pushes;
    for (std::size_t at = 0; at < index && at < m_commands.size(); ++at) {
        const DisplayOperation& operation = m_commands[at].operation;
        if (std::holds_alternative<draw::PushLayer>(operation)) {
            pushes.push_back(PushKind::layer);
        } else if (isPush(operation)) {
            pushes.push_back(PushKind::state);
        } else if (std::holds_alternative<draw::Pop>(operation) && !pushes.empty()) {
            pushes.pop_back();
        }
    }
    return std::find(pushes.begin(), pushes.end(), PushKind::layer) != pushes.end();
}

void DisplayList::replayRange(Canvas& canvas, std::optional<Rect> area, std::size_t first, std::size_t end) const {
    std::vector<PushKind> pushes;
    // The transform in effect at each level, to place commands in the tree's points.
    std::vector<AffineTransform> transforms{AffineTransform{}};
    // While above 0: inside a clip or layer that misses the area, skipped with what it holds.
    int skipping = 0;
    // In a layer, what is drawn outside the area can still reach it (a shadow): clips, fills and
    // strokes there are drawn as they are.
    const auto insideLayer = [&] { return std::find(pushes.begin(), pushes.end(), PushKind::layer) != pushes.end(); };
    for (std::size_t index = 0; index < end && index < m_commands.size(); ++index) {
        const DisplayOperation& operation = m_commands[index].operation;
        if (skipping > 0) {
            skipping += isPush(operation) ? 1 : std::holds_alternative<draw::Pop>(operation) ? -1 : 0;
            continue;
        }
        // Ahead of `first` only the clips and transforms still open there count; a layer there
        // is closed before it (the caller's promise), so it is passed over with what it holds.
        if (index < first) {
            if (std::holds_alternative<draw::PushLayer>(operation)) {
                skipping = 1;
                continue;
            }
            if (!isPush(operation) && !std::holds_alternative<draw::Pop>(operation)) {
                continue;
            }
        }
        if (area) {
            if (const auto* push = std::get_if<draw::PushTransform>(&operation)) {
                transforms.push_back(transforms.back().after(push->transform));
            } else if (isPush(operation)) {
                transforms.push_back(transforms.back());
            } else if (std::holds_alternative<draw::Pop>(operation) && transforms.size() > 1) {
                transforms.pop_back();
            }
            const std::optional<Rect> bounds = paintedBounds(operation);
            if (bounds &&
                mapped(transforms.back(), *bounds).insetBy(-paintSlack, -paintSlack).intersection(*area).isEmpty()) {
                if (isPush(operation)) {
                    transforms.pop_back();
                    skipping = 1;
                }
                continue;
            }
            if (const auto* stroke = std::get_if<draw::StrokePath>(&operation); stroke && !insideLayer()) {
                const double halfWidth = stroke->style.lineWidth / 2;
                const double miter =
                    stroke->style.join == LineJoin::miter ? std::max(1.0, stroke->style.miterLimit) : 1;
                if (!outlineReaches(stroke->path, transforms.back(), halfWidth + paintSlack, *area,
                                    halfWidth * miter + paintSlack)) {
                    continue;
                }
            }
        }
        std::visit(
            Overloaded{
                [&](const draw::PushClip& clip) {
                    canvas.save();
                    // A clip around all of the area leaves all of it.
                    if (!area || insideLayer() || !covers(clip.path, clip.rule, transforms.back(), paintSlack, *area)) {
                        canvas.clip(clip.path, clip.rule, clip.antialiasing);
                    }
                    pushes.push_back(PushKind::state);
                },
                [&](const draw::PushTransform& push) {
                    canvas.save();
                    canvas.concatenate(push.transform);
                    pushes.push_back(PushKind::state);
                },
                [&](const draw::PushLayer& layer) {
                    canvas.beginLayer(layer.opacity, layer.blendMode, layer.shadow, layer.bounds);
                    pushes.push_back(PushKind::layer);
                },
                [&](const draw::Pop&) {
                    if (pushes.empty()) {
                        return;
                    }
                    if (pushes.back() == PushKind::layer) {
                        canvas.endLayer();
                    } else {
                        canvas.restore();
                    }
                    pushes.pop_back();
                },
                [&](const draw::FillPath& fill) {
                    // A panel behind the area fills all of it: a rectangle a little larger than
                    // the area, in the same paint, draws the same pixels at a fraction of the cost.
                    const AffineTransform& transform = transforms.back();
                    if (area && !insideLayer() && transform.a == 1 && transform.b == 0 && transform.c == 0 &&
                        transform.d == 1 && covers(fill.path, fill.rule, transform, paintSlack, *area)) {
                        Path inside;
                        const Rect around = area->insetBy(-paintSlack / 2, -paintSlack / 2);
                        inside.addRect({around.x - transform.tx, around.y - transform.ty, around.width, around.height});
                        canvas.fill(inside, fill.paint, FillRule::nonZero, fill.antialiasing);
                        return;
                    }
                    canvas.fill(fill.path, fill.paint, fill.rule, fill.antialiasing);
                },
                [&](const draw::StrokePath& stroke) { canvas.stroke(stroke.path, stroke.paint, stroke.style); },
                [&](const draw::DrawText& text) { canvas.drawText(*text.layout, text.placement, text.paint); },
                [&](const draw::DrawSymbol& symbol) {
                    canvas.drawSymbol(symbol.codepoint, symbol.box, symbol.pointSize, symbol.weight, symbol.paint);
                },
                [&](const draw::DrawImage& image) {
                    canvas.drawImage(image.image, image.destination, image.interpolation);
                },
                [&](const draw::DrawCustom& custom) {
                    canvas.save();
                    canvas.translate(custom.frame.x, custom.frame.y);
                    custom.callback(canvas, custom.frame.size());
                    canvas.restore();
                },
            },
            operation);
    }
    while (!pushes.empty()) {
        if (pushes.back() == PushKind::layer) {
            canvas.endLayer();
        } else {
            canvas.restore();
        }
        pushes.pop_back();
    }
}

} // namespace platform::ui
