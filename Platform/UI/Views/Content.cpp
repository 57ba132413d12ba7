#include "Platform/UI/Views/Content.hpp"

#include "Platform/UI/Animation/AnimatableData.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"
#include "Platform/UI/Views/Nodes.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Symbols sit in a square as tall as a line of text of the same point size.
constexpr double symbolBoxFactor = 1.2;
constexpr double symbolBaselineFactor = 0.8;
constexpr double defaultSpacerLength = 8;

std::optional<double> finite(std::optional<double> length) {
    if (length && std::isinf(*length)) {
        return std::nullopt;
    }
    return length;
}

class SpacerNode final : public Node {
public:
    explicit SpacerNode(std::optional<double> minLength) : m_minLength(minLength.value_or(defaultSpacerLength)) {}
    bool isSpacer() const override { return true; }

    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass&) const override {
        const auto length = [&](std::optional<double> offered) { return std::max(m_minLength, offered.value_or(0)); };
        if (!self.stackAxis) {
            return {length(proposal.width), length(proposal.height)};
        }
        if (*self.stackAxis == Axis::horizontal) {
            return {length(proposal.width), 0};
        }
        return {0, length(proposal.height)};
    }

private:
    double m_minLength;
};

class DividerNode final : public Node {
public:
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass&) const override {
        if (self.stackAxis == Axis::horizontal) {
            return {thickness, finite(proposal.height).value_or(0)};
        }
        return {finite(proposal.width).value_or(0), thickness};
    }
    void draw(const Element& self, DisplayListBuilder& builder) const override {
        Path path;
        path.addRect(self.frame);
        const Color color =
            self.environment->colorScheme == ColorScheme::dark ? Color::white.opacity(0.15) : Color::black.opacity(0.1);
        builder.append(self, draw::FillPath{std::move(path), color});
    }

private:
    static constexpr double thickness = 1;
};

class CanvasNode final : public Node {
public:
    explicit CanvasNode(DrawCallback callback) : m_callback(std::move(callback)) {}

    Size sizeThatFits(Element&, const Proposal& proposal, LayoutPass&) const override {
        return proposal.replacingUnspecified();
    }
    void draw(const Element& self, DisplayListBuilder& builder) const override {
        builder.append(self, draw::DrawCustom{m_callback, self.frame});
    }
    bool isHitTarget(const Element&) const override { return true; }

private:
    DrawCallback m_callback;
};

class GeometryReaderNode final : public Node {
public:
    explicit GeometryReaderNode(std::function<View(Size)> builder) : m_builder(std::move(builder)) {}

    Size sizeThatFits(Element&, const Proposal& proposal, LayoutPass&) const override {
        return proposal.replacingUnspecified();
    }
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override {
        self.children.clear();
        Element& child = pass.addChild(self, m_builder(bounds.size()), 0);
        const Size size = pass.measure(child, bounds.size());
        pass.place(child, {bounds.x, bounds.y, size.width, size.height});
    }

private:
    std::function<View(Size)> m_builder;
};

class ImageNode final : public Node {
public:
    ImageNode(Bitmap bitmap, bool resizable, Interpolation interpolation)
        : m_bitmap(std::move(bitmap)), m_resizable(resizable), m_interpolation(interpolation) {}

    Size sizeThatFits(Element&, const Proposal& proposal, LayoutPass&) const override {
        if (!m_resizable) {
            return m_bitmap.size();
        }
        return proposal.replacingUnspecified(m_bitmap.size());
    }
    void draw(const Element& self, DisplayListBuilder& builder) const override {
        builder.append(self, draw::DrawImage{m_bitmap, self.frame, m_interpolation});
    }
    bool isHitTarget(const Element&) const override { return true; }

private:
    Bitmap m_bitmap;
    bool m_resizable;
    Interpolation m_interpolation;
};

} // namespace

bool ShapeNode::isHitTarget(const Element& self) const {
    const ShapeStyle style = m_style.value_or(self.environment->foregroundStyle());
    const Color* color = style.color();
    return !color || color->alpha > 0;
}

Size ShapeNode::sizeThatFits(Element&, const Proposal& proposal, LayoutPass&) const {
    return proposal.replacingUnspecified();
}

AnimatableData ShapeNode::animatableData(const Element& self) const {
    return platform::ui::animatableData(m_style.value_or(self.environment->foregroundStyle()));
}

void ShapeNode::draw(const Element& self, DisplayListBuilder& builder) const {
    const ShapeStyle style = presentedStyle(self, m_style.value_or(self.environment->foregroundStyle()));
    if (const Color* color = style.color(); color && color->alpha <= 0) {
        return;
    }
    Path path = m_shape.path(self.frame);
    if (m_mode == Mode::fill) {
        builder.append(self, draw::FillPath{std::move(path), style.resolve(self.frame), m_rule, m_antialiasing});
    } else {
        builder.append(self, draw::StrokePath{std::move(path), style.resolve(self.frame), m_strokeStyle});
    }
}

std::shared_ptr<const TextLayout> TextNode::layoutFor(Element& self, const Proposal& proposal, LayoutPass& pass) const {
    for (const auto& cached : self.textCache) {
        if (cached.proposal == proposal) {
            return cached.layout;
        }
    }
    const EnvironmentValues& environment = *self.environment;
    const TextStyle style{environment.font, environment.lineLimit, environment.truncation,
                          environment.minimumScaleFactor};
    auto layout = std::make_shared<const TextLayout>(
        pass.textSystem().layout(m_text, style, finite(proposal.width), finite(proposal.height)));
    self.textCache.push_back({proposal, layout});
    return layout;
}

// A little slack keeps rounding from rewrapping a text: stacks hand out what is left of a sum,
// and a text placed at the size it measured for.
constexpr double textSlack = 0.01;

Size TextNode::sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const {
    const auto widened = [](std::optional<double> length) {
        return length && *length > 0 ? std::optional(*length + textSlack) : length;
    };
    // The slack never shows in the size: a text that fills the offer takes just the offer.
    const auto within = [](double length, std::optional<double> offered) {
        return offered && length > *offered && length <= *offered + textSlack ? *offered : length;
    };
    const Size size = layoutFor(self, {widened(proposal.width), widened(proposal.height)}, pass)->size;
    return {within(size.width, proposal.width), within(size.height, proposal.height)};
}

void TextNode::place(Element& self, const Rect& bounds, LayoutPass& pass) const {
    self.text = layoutFor(self, {bounds.width + textSlack, bounds.height + textSlack}, pass);
}

std::optional<double> TextNode::firstBaseline(Element& self, Size size, LayoutPass& pass) const {
    return layoutFor(self, {size.width + textSlack, size.height + textSlack}, pass)->firstBaseline();
}

AnimatableData TextNode::animatableData(const Element& self) const {
    return platform::ui::animatableData(self.environment->foregroundStyle());
}

void TextNode::draw(const Element& self, DisplayListBuilder& builder) const {
    if (!self.text || self.text->lines.empty()) {
        return;
    }
    const EnvironmentValues& environment = *self.environment;
    const ShapeStyle style = presentedStyle(self, environment.foregroundStyle());
    const HAlign alignment = environment.multilineTextAlignment == TextAlignment::leading  ? HAlign::leading
                             : environment.multilineTextAlignment == TextAlignment::center ? HAlign::center
                                                                                           : HAlign::trailing;
    TextPlacement placement{self.frame, horizontalFraction(alignment, environment.layoutDirection), std::nullopt};
    if (environment.strikethrough.active) {
        const Color* color = style.color();
        placement.strikethrough = environment.strikethrough.color.value_or(color ? *color : Color::white);
    }
    builder.append(self, draw::DrawText{self.text, placement, style.resolve(self.frame)});
}

Size SymbolNode::sizeThatFits(Element& self, const Proposal&, LayoutPass&) const {
    const double side = self.environment->font.size * symbolBoxFactor;
    return {side, side};
}

std::optional<double> SymbolNode::firstBaseline(Element&, Size size, LayoutPass&) const {
    return size.height * symbolBaselineFactor;
}

AnimatableData SymbolNode::animatableData(const Element& self) const {
    return platform::ui::animatableData(self.environment->foregroundStyle());
}

void SymbolNode::draw(const Element& self, DisplayListBuilder& builder) const {
    const auto entry = lookupSymbol(m_name);
    const Font& font = self.environment->font;
    const ShapeStyle style = presentedStyle(self, self.environment->foregroundStyle());
    builder.append(self, draw::DrawSymbol{entry ? std::optional<char32_t>(entry->codepoint) : std::nullopt, self.frame,
                                          font.size, font.weight, style.resolve(self.frame)});
}

View Text(std::string text) {
    return View(std::make_shared<TextNode>(std::move(text)));
}
View Symbol(std::string name) {
    return View(std::make_shared<SymbolNode>(std::move(name)));
}
View Spacer(std::optional<double> minLength) {
    return View(std::make_shared<SpacerNode>(minLength));
}
View Divider() {
    return View(std::make_shared<DividerNode>());
}
View CanvasView(DrawCallback draw) {
    return View(std::make_shared<CanvasNode>(std::move(draw)));
}
View GeometryReader(std::function<View(Size)> builder) {
    return View(std::make_shared<GeometryReaderNode>(std::move(builder)));
}
View Image::view() const {
    return View(std::make_shared<ImageNode>(m_bitmap, m_resizable, m_interpolation));
}

} // namespace platform::ui
