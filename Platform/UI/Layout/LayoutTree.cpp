#include "Platform/UI/Layout/LayoutTree.hpp"

#include "Platform/UI/Animation/AnimatableData.hpp"
#include "Platform/UI/Layout/LayoutPass.hpp"
#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

namespace platform::ui {

namespace {

template <typename NodeType>
const NodeType* nodeAs(const Element& element) {
    return dynamic_cast<const NodeType*>(element.node.get());
}

const Element* firstInSubtree(const Element& element, const std::function<bool(const Element&)>& matches) {
    if (matches(element)) {
        return &element;
    }
    for (const auto& child : element.children) {
        if (const Element* found = firstInSubtree(*child, matches)) {
            return found;
        }
    }
    return nullptr;
}

void collect(const Element& element, const std::function<bool(const Element&)>& matches,
             std::vector<ElementRef>& found) {
    if (matches(element)) {
        found.emplace_back(&element);
    }
    for (const auto& child : element.children) {
        collect(*child, matches, found);
    }
}

const Element* firstShapeElement(const Element* element, ShapeNode::Mode mode, bool anyStroke) {
    if (!element) {
        return nullptr;
    }
    return firstInSubtree(*element, [&](const Element& candidate) {
        const auto* shape = nodeAs<ShapeNode>(candidate);
        if (!shape) {
            return false;
        }
        return anyStroke ? shape->mode() != ShapeNode::Mode::fill : shape->mode() == mode;
    });
}

const ShapeNode* firstShape(const Element* element, ShapeNode::Mode mode, bool anyStroke) {
    const Element* found = firstShapeElement(element, mode, anyStroke);
    return found ? nodeAs<ShapeNode>(*found) : nullptr;
}

// A shape's own style, or the one an animation presents now.
std::optional<ShapeStyle> shapeStyle(const Element* element, ShapeNode::Mode mode, bool anyStroke) {
    const Element* found = firstShapeElement(element, mode, anyStroke);
    if (!found || !nodeAs<ShapeNode>(*found)->style()) {
        return std::nullopt;
    }
    return presentedStyle(*found, *nodeAs<ShapeNode>(*found)->style());
}

// Proposed `size` and centred in it.
void placeCentred(LayoutPass& pass, Element& root, Size size) {
    const Size chosen = pass.measure(root, size);
    pass.place(root, {(size.width - chosen.width) / 2, (size.height - chosen.height) / 2, chosen.width, chosen.height});
}

// What an element measured for the latest proposals is kept across new sizes, no more: a
// window's edge dragged for long asks a new proposal at every step.
constexpr std::size_t keptMeasurements = 8;

template <typename Entry>
void keepLatest(std::vector<Entry>& cache) {
    if (cache.size() > keptMeasurements) {
        cache.erase(cache.begin(), cache.end() - keptMeasurements);
    }
}

// As a new element starts, before it is placed, keeping what it measured.
void clearPlacement(Element& element) {
    element.frame = {};
    element.text.reset();
    keepLatest(element.sizeCache);
    keepLatest(element.textCache);
    for (const auto& child : element.children) {
        clearPlacement(*child);
    }
}

bool isUnplaced(const Element& element) {
    return element.frame.width < 0 || element.frame.height < 0;
}

// Whether the pointer may reach this element's subtree at `point` at all.
bool admits(const Element& element, Point point) {
    if (isUnplaced(element)) {
        return false;
    }
    switch (element.node->hitRole()) {
    case HitRole::hitTesting:
        return static_cast<const HitTestingNode&>(*element.node).enabled();
    case HitRole::opacity:
        return static_cast<const OpacityNode&>(*element.node).amount() > 0;
    case HitRole::clip:
        return static_cast<const ClipNode&>(*element.node).shape().path(element.frame).contains(point);
    case HitRole::passes:
    case HitRole::contentShape:
    case HitRole::hover:
        return true;
    }
    return true;
}

const Element* frontMostHit(const Element& element, Point point) {
    if (!admits(element, point)) {
        return nullptr;
    }
    const auto order = element.node->paintOrder(element);
    for (auto child = order.rbegin(); child != order.rend(); ++child) {
        if (const Element* hit = frontMostHit(**child, point)) {
            return hit;
        }
    }
    if (element.node->hitRole() == HitRole::contentShape) {
        const auto& shape = static_cast<const ContentShapeNode&>(*element.node).shape();
        return shape.path(element.frame).contains(point) ? &element : nullptr;
    }
    if (element.node->isHitTarget(element) && element.frame.contains(point)) {
        return &element;
    }
    return nullptr;
}

// Enters only the elements of `reach`, and all of a time-driven view's content, which it makes
// anew in place.
void collectHovers(const Element& element, Point point, const std::unordered_set<const Element*>* reach,
                   std::vector<ElementRef>& found) {
    if ((reach && !reach->contains(&element)) || !admits(element, point)) {
        return;
    }
    if (element.node->hitRole() == HitRole::hover && element.frame.contains(point)) {
        found.emplace_back(&element);
    }
    for (const auto& child : element.children) {
        collectHovers(*child, point, element.timeline ? nullptr : reach, found);
    }
}

bool collectHoverReach(const Element& element, std::unordered_set<const Element*>& reach) {
    bool holds = element.node->hitRole() == HitRole::hover || element.timeline.has_value();
    for (const auto& child : element.children) {
        holds = collectHoverReach(*child, reach) || holds;
    }
    if (holds) {
        reach.insert(&element);
    }
    return holds;
}

// Shapes whose inside holds every rectangle whose four corners it holds.
bool isConvex(const Shape& shape) {
    static constexpr std::array<std::string_view, 6> convex{"Rectangle", "RoundedRectangle", "UnevenRoundedRectangle",
                                                            "Capsule",   "Circle",           "Ellipse"};
    return std::ranges::find(convex, shape.name()) != convex.end();
}

// Narrows a rectangle around a point down to where the pointer reaches the same hover handlers
// as at the point, with no help and no time-driven view in it.
class HoverCellSearch {
public:
    HoverCellSearch(Point point, Size size) : m_point(point), m_cell{0, 0, size.width, size.height} {}

    std::optional<Rect> cellIn(const Element& root, const std::vector<Rect>& avoided) {
        if (!m_cell.contains(m_point)) {
            return std::nullopt;
        }
        for (const Rect& area : avoided) {
            if (area.contains(m_point)) {
                return std::nullopt;
            }
            keepOutside(area);
        }
        std::unordered_set<const Element*> reach;
        collectReach(root, reach);
        visit(root, reach);
        return m_found ? std::optional<Rect>(m_cell) : std::nullopt;
    }

private:
    // The elements whose subtree holds what the pointer changes: a hover handler, help or a
    // time-driven view.
    static bool collectReach(const Element& element, std::unordered_set<const Element*>& reach) {
        bool holds = element.node->hitRole() == HitRole::hover || element.timeline.has_value() ||
                     nodeAs<HelpNode>(element) != nullptr;
        for (const auto& child : element.children) {
            holds = collectReach(*child, reach) || holds;
        }
        if (holds) {
            reach.insert(&element);
        }
        return holds;
    }

    static Rect subtreeBounds(const Element& element) {
        Rect bounds = element.frame;
        for (const auto& child : element.children) {
            if (!isUnplaced(*child)) {
                bounds = bounds.united(subtreeBounds(*child));
            }
        }
        return bounds;
    }

    void visit(const Element& element, const std::unordered_set<const Element*>& reach) {
        if (!m_found || !reach.contains(&element) || isUnplaced(element)) {
            return;
        }
        switch (element.node->hitRole()) {
        case HitRole::hitTesting:
        case HitRole::opacity:
            if (!admits(element, m_point)) {
                return; // nowhere, not only here
            }
            break;
        case HitRole::clip:
            if (!keepInsideClip(element)) {
                return;
            }
            break;
        case HitRole::hover:
            if (element.frame.contains(m_point)) {
                keepInside(element.frame);
            } else {
                keepOutside(element.frame);
            }
            break;
        case HitRole::passes:
        case HitRole::contentShape:
            break;
        }
        // Help shows after the pointer rests, and a time-driven view makes its content anew
        // in place: over either, every move counts.
        if (element.timeline || nodeAs<HelpNode>(element) != nullptr) {
            const Rect bounds = element.timeline ? element.frame : subtreeBounds(element);
            if (bounds.contains(m_point)) {
                m_found = false;
            } else {
                keepOutside(bounds);
            }
            return;
        }
        for (const auto& child : element.children) {
            visit(*child, reach);
        }
    }

    // Whether the clip lets the pointer in anywhere in the cell, which it then holds whole.
    bool keepInsideClip(const Element& element) {
        const Shape& shape = static_cast<const ClipNode&>(*element.node).shape();
        const Path path = shape.path(element.frame);
        const Rect bounds = path.boundingRect();
        if (!bounds.contains(m_point)) {
            keepOutside(bounds);
            return false;
        }
        if (!path.contains(m_point) || !isConvex(shape)) {
            m_found = false;
            return false;
        }
        keepInside(bounds);
        // A convex clip holds the cell once it holds its corners, and holds it still as it
        // shrinks towards the point, which the clip holds: the least shrinking is searched.
        const auto shrunk = [&](double fraction) {
            const double left = m_cell.x + (m_point.x - m_cell.x) * fraction;
            const double top = m_cell.y + (m_point.y - m_cell.y) * fraction;
            const double right = m_cell.maxX() + (m_point.x - m_cell.maxX()) * fraction;
            const double bottom = m_cell.maxY() + (m_point.y - m_cell.maxY()) * fraction;
            return Rect{left, top, right - left, bottom - top};
        };
        const auto holds = [&](const Rect& cell) {
            // The far edges lie just outside, as rectangles hold them.
            constexpr double edge = 1e-6;
            return path.contains({cell.x, cell.y}) && path.contains({cell.maxX() - edge, cell.y}) &&
                   path.contains({cell.x, cell.maxY() - edge}) &&
                   path.contains({cell.maxX() - edge, cell.maxY() - edge});
        };
        if (holds(m_cell)) {
            return true;
        }
        constexpr int halvings = 10;
        double fits = 1;
        double fails = 0;
        for (int step = 0; step < halvings; ++step) {
            const double middle = (fits + fails) / 2;
            (holds(shrunk(middle)) ? fits : fails) = middle;
        }
        m_cell = shrunk(fits);
        return !m_cell.isEmpty();
    }

    void keepInside(const Rect& frame) { m_cell = m_cell.intersection(frame); }

    // The largest of the cell's parts on the point's side of one of the frame's edges.
    void keepOutside(const Rect& frame) {
        if (m_cell.intersection(frame).isEmpty()) {
            return;
        }
        Rect best;
        const auto consider = [&](double left, double top, double right, double bottom) {
            const Rect part{left, top, right - left, bottom - top};
            if (!part.isEmpty() && part.width * part.height > best.width * best.height) {
                best = part;
            }
        };
        if (m_point.x < frame.x) {
            consider(m_cell.x, m_cell.y, frame.x, m_cell.maxY());
        }
        if (m_point.x >= frame.maxX()) {
            consider(frame.maxX(), m_cell.y, m_cell.maxX(), m_cell.maxY());
        }
        if (m_point.y < frame.y) {
            consider(m_cell.x, m_cell.y, m_cell.maxX(), frame.y);
        }
        if (m_point.y >= frame.maxY()) {
            consider(m_cell.x, frame.maxY(), m_cell.maxX(), m_cell.maxY());
        }
        m_cell = best;
    }

    Point m_point;
    Rect m_cell;
    bool m_found = true;
};

} // namespace

Rect ElementRef::frame() const {
    return m_element ? m_element->frame : Rect{};
}

const EnvironmentValues& ElementRef::environment() const {
    static const EnvironmentValues defaults;
    return m_element ? *m_element->environment : defaults;
}

std::vector<ElementRef> ElementRef::children() const {
    std::vector<ElementRef> result;
    if (m_element) {
        for (const auto& child : m_element->children) {
            result.emplace_back(child.get());
        }
    }
    return result;
}

ElementRef ElementRef::parent() const {
    return ElementRef(m_element ? m_element->parent : nullptr);
}

std::optional<std::string> ElementRef::text() const {
    if (!m_element) {
        return std::nullopt;
    }
    const Element* found = firstInSubtree(*m_element, [](const Element& e) { return nodeAs<TextNode>(e) != nullptr; });
    return found ? std::optional(nodeAs<TextNode>(*found)->text()) : std::nullopt;
}

std::optional<std::string> ElementRef::symbolName() const {
    if (!m_element) {
        return std::nullopt;
    }
    const Element* found =
        firstInSubtree(*m_element, [](const Element& e) { return nodeAs<SymbolNode>(e) != nullptr; });
    return found ? std::optional(nodeAs<SymbolNode>(*found)->name()) : std::nullopt;
}

const TextLayout* ElementRef::textLayout() const {
    if (!m_element) {
        return nullptr;
    }
    const Element* found = firstInSubtree(*m_element, [](const Element& e) { return e.text != nullptr; });
    return found ? found->text.get() : nullptr;
}

Font ElementRef::font() const {
    if (const TextLayout* layout = textLayout()) {
        return layout->font;
    }
    if (m_element) {
        const Element* found =
            firstInSubtree(*m_element, [](const Element& e) { return nodeAs<SymbolNode>(e) != nullptr; });
        if (found) {
            return found->environment->font;
        }
    }
    return environment().font;
}

std::optional<Color> ElementRef::foregroundColor() const {
    if (!m_element) {
        return std::nullopt;
    }
    const Element* leaf = firstInSubtree(*m_element, [](const Element& e) {
        return nodeAs<TextNode>(e) != nullptr || nodeAs<SymbolNode>(e) != nullptr;
    });
    const ShapeStyle style =
        leaf ? presentedStyle(*leaf, leaf->environment->foregroundStyle()) : m_element->environment->foregroundStyle();
    return style.color() ? std::optional(*style.color()) : std::nullopt;
}

std::optional<ShapeStyle> ElementRef::fill() const {
    return shapeStyle(m_element, ShapeNode::Mode::fill, false);
}

std::optional<StrokeStyle> ElementRef::stroke() const {
    const ShapeNode* shape = firstShape(m_element, ShapeNode::Mode::stroke, true);
    return shape ? std::optional(shape->strokeStyle()) : std::nullopt;
}

std::optional<ShapeStyle> ElementRef::strokeColor() const {
    return shapeStyle(m_element, ShapeNode::Mode::stroke, true);
}

double ElementRef::opacity() const {
    double result = 1;
    for (const Element* element = m_element; element; element = element->parent) {
        result *= element->presentedOpacity;
        if (const auto* node = nodeAs<OpacityNode>(*element)) {
            result *= presentedValue(*element, 0, node->amount());
        }
    }
    return result;
}

ElementRef LayoutTree::findText(std::string_view text) const {
    return findFirst([text](const Element& e) {
        const auto* node = nodeAs<TextNode>(e);
        return node && node->text() == text;
    });
}

ElementRef LayoutTree::findSymbol(std::string_view name) const {
    return findFirst([name](const Element& e) {
        const auto* node = nodeAs<SymbolNode>(e);
        return node && node->name() == name;
    });
}

ElementRef LayoutTree::find(const TestId& id) const {
    return findFirst([&id](const Element& e) {
        const auto* node = nodeAs<TestIdNode>(e);
        return node && node->name() == id.value;
    });
}

ElementRef LayoutTree::findFirst(const std::function<bool(const Element&)>& matches) const {
    return ElementRef(firstInSubtree(*m_root, matches));
}

std::vector<ElementRef> LayoutTree::findAll(const std::function<bool(const Element&)>& matches) const {
    std::vector<ElementRef> found;
    collect(*m_root, matches, found);
    return found;
}

std::vector<std::string> LayoutTree::texts() const {
    std::vector<std::string> result;
    for (const ElementRef& ref : findAll([](const Element& e) { return nodeAs<TextNode>(e) != nullptr; })) {
        result.push_back(nodeAs<TextNode>(*ref.element())->text());
    }
    return result;
}

DisplayList LayoutTree::displayList() const {
    DisplayListBuilder builder(&m_departing);
    builder.drawElement(*m_root);
    return builder.take();
}

ElementRef LayoutTree::hitTest(Point point) const {
    return ElementRef(frontMostHit(*m_root, point));
}

ElementRef LayoutTree::actionTarget(Point point, int count) const {
    for (const Element* element = frontMostHit(*m_root, point); element; element = element->parent) {
        if (nodeAs<ButtonNode>(*element) && count == 1) {
            return ElementRef(element);
        }
        if (const auto* tap = nodeAs<TapNode>(*element); tap && tap->count() == count) {
            return ElementRef(element);
        }
    }
    return {};
}

ElementRef LayoutTree::firstActionIn(const ElementRef& element) const {
    if (!element) {
        return {};
    }
    return ElementRef(firstInSubtree(*element.element(), [](const Element& candidate) {
        const auto* tap = nodeAs<TapNode>(candidate);
        return nodeAs<ButtonNode>(candidate) != nullptr || (tap && tap->count() == 1);
    }));
}

ElementRef LayoutTree::dragTarget(Point point) const {
    for (const Element* element = frontMostHit(*m_root, point); element; element = element->parent) {
        if (nodeAs<DragNode>(*element)) {
            return ElementRef(element);
        }
    }
    return {};
}

bool LayoutTree::keyPressed(const KeyPress& press) const {
    // Front-most first: the last match in painting order wins.
    const ShortcutNode* chosen = nullptr;
    const std::function<void(const Element&)> visit = [&](const Element& element) {
        if (isUnplaced(element)) {
            return;
        }
        if (const auto* shortcut = nodeAs<ShortcutNode>(element); shortcut && shortcut->matches(press)) {
            chosen = shortcut;
        }
        for (const Element* child : element.node->paintOrder(element)) {
            visit(*child);
        }
    };
    visit(*m_root);
    if (!chosen || !chosen->action()) {
        return false;
    }
    chosen->action()();
    return true;
}

ElementRef LayoutTree::scrollTarget(Point point) const {
    const Element* found = nullptr;
    const std::function<void(const Element&)> visit = [&](const Element& element) {
        if (!admits(element, point)) {
            return;
        }
        if (nodeAs<ScrollNode>(element) && element.frame.contains(point)) {
            found = &element;
        }
        for (const auto& child : element.children) {
            visit(*child);
        }
    };
    visit(*m_root);
    return ElementRef(found);
}

ElementRef LayoutTree::findIdentity(std::uint64_t identity) const {
    return findFirst([identity](const Element& e) { return e.identity == identity; });
}

bool LayoutTree::perform(const ElementRef& target) const {
    if (!target) {
        return false;
    }
    if (const auto* button = nodeAs<ButtonNode>(*target.element()); button && button->hasAction()) {
        button->run(*target.element());
        return true;
    }
    if (const auto* tap = nodeAs<TapNode>(*target.element()); tap && tap->action()) {
        tap->action()();
        return true;
    }
    return false;
}

bool LayoutTree::tap(Point point, int count) const {
    return perform(actionTarget(point, count));
}

std::vector<ElementRef> LayoutTree::hoverTargets(Point point) const {
    if (!m_hoverReach) {
        m_hoverReach.emplace();
        collectHoverReach(*m_root, *m_hoverReach);
    }
    std::vector<ElementRef> found;
    collectHovers(*m_root, point, &*m_hoverReach, found);
    return found;
}

std::optional<std::string> LayoutTree::helpAt(Point point) const {
    for (const Element* element = frontMostHit(*m_root, point); element; element = element->parent) {
        if (const auto* help = nodeAs<HelpNode>(*element)) {
            return help->text();
        }
    }
    return std::nullopt;
}

std::optional<Rect> LayoutTree::hoverCell(Point point, const std::vector<Rect>& avoided) const {
    return HoverCellSearch(point, m_size).cellIn(*m_root, avoided);
}

void LayoutTree::resize(Size size, const TextSystem& textSystem) {
    clearPlacement(*m_root);
    LayoutPass pass(textSystem);
    placeCentred(pass, *m_root, size);
    m_size = size;
    // A reader builds its content anew for the new size.
    m_hoverReach.reset();
}

LayoutTree layout(const View& view, Size size, const TextSystem& textSystem, const EnvironmentValues& environment) {
    LayoutPass pass(textSystem);
    // An explicit id on the root still keys what hangs on the tree (a new id is a new view).
    const std::uint64_t identity =
        view.node().explicitIdentity() ? combineIdentity(0, *view.node().explicitIdentity()) : 0;
    auto root = pass.makeElement(view, nullptr, identity, std::make_shared<const EnvironmentValues>(environment));
    placeCentred(pass, *root, size);
    return LayoutTree(std::move(root), size);
}

} // namespace platform::ui
