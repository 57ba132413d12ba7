#pragma once

#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Views/Node.hpp"
#include "Platform/UI/Views/Shape.hpp"

#include <functional>
#include <string>

namespace platform::ui {

// The leaf and marker nodes that tree queries look for.

class ShapeNode final : public Node {
public:
    enum class Mode { fill, stroke, strokeBorder };

    ShapeNode(Shape shape, Mode mode, std::optional<ShapeStyle> style, StrokeStyle strokeStyle, FillRule rule,
              Antialiasing antialiasing)
        : m_shape(std::move(shape)), m_mode(mode), m_style(std::move(style)), m_strokeStyle(std::move(strokeStyle)),
          m_rule(rule), m_antialiasing(antialiasing) {}

    const Shape& shape() const { return m_shape; }
    Mode mode() const { return m_mode; }
    const std::optional<ShapeStyle>& style() const { return m_style; }
    const StrokeStyle& strokeStyle() const { return m_strokeStyle; }

    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    void draw(const Element& self, DisplayListBuilder& builder) const override;
    bool isHitTarget(const Element& self) const override;
    AnimatableData animatableData(const Element& self) const override;

private:
    Shape m_shape;
    Mode m_mode;
    std::optional<ShapeStyle> m_style;
    StrokeStyle m_strokeStyle;
    FillRule m_rule;
    Antialiasing m_antialiasing;
};

class TextNode final : public Node {
public:
    explicit TextNode(std::string text) : m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override;
    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override;
    void draw(const Element& self, DisplayListBuilder& builder) const override;
    bool isHitTarget(const Element&) const override { return true; }
    AnimatableData animatableData(const Element& self) const override;

private:
    std::shared_ptr<const TextLayout> layoutFor(Element& self, const Proposal& proposal, LayoutPass& pass) const;
    std::string m_text;
};

class SymbolNode final : public Node {
public:
    explicit SymbolNode(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override;
    void draw(const Element& self, DisplayListBuilder& builder) const override;
    bool isHitTarget(const Element&) const override { return true; }
    AnimatableData animatableData(const Element& self) const override;

private:
    std::string m_name;
};

class TestIdNode final : public ModifierNode {
public:
    TestIdNode(View content, std::string name) : ModifierNode(std::move(content)), m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

class OpacityNode final : public ModifierNode {
public:
    OpacityNode(View content, double amount) : ModifierNode(std::move(content)), m_amount(amount) {}
    double amount() const { return m_amount; }
    HitRole hitRole() const override { return HitRole::opacity; }
    void draw(const Element& self, DisplayListBuilder& builder) const override;
    AnimatableData animatableData(const Element&) const override { return {m_amount}; }

private:
    double m_amount;
};

class ClipNode final : public ModifierNode {
public:
    ClipNode(View content, Shape shape, Antialiasing antialiasing)
        : ModifierNode(std::move(content)), m_shape(std::move(shape)), m_antialiasing(antialiasing) {}
    const Shape& shape() const { return m_shape; }
    HitRole hitRole() const override { return HitRole::clip; }
    void draw(const Element& self, DisplayListBuilder& builder) const override;

private:
    Shape m_shape;
    Antialiasing m_antialiasing;
};

// Gestures and hit testing.

class TapNode final : public ModifierNode {
public:
    TapNode(View content, std::function<void()> action, int count)
        : ModifierNode(std::move(content)), m_action(std::move(action)), m_count(count) {}
    const std::function<void()>& action() const { return m_action; }
    int count() const { return m_count; }

private:
    std::function<void()> m_action;
    int m_count;
};

class HoverNode final : public ModifierNode {
public:
    HoverNode(View content, std::function<void(bool)> action)
        : ModifierNode(std::move(content)), m_action(std::move(action)) {}
    const std::function<void(bool)>& action() const { return m_action; }
    HitRole hitRole() const override { return HitRole::hover; }

private:
    std::function<void(bool)> m_action;
};

class DragNode final : public ModifierNode {
public:
    DragNode(View content, DragGesture gesture) : ModifierNode(std::move(content)), m_gesture(std::move(gesture)) {}
    const DragGesture& gesture() const { return m_gesture; }

private:
    DragGesture m_gesture;
};

class ShortcutNode final : public ModifierNode {
public:
    ShortcutNode(View content, KeyboardShortcut shortcut, std::function<void()> action)
        : ModifierNode(std::move(content)), m_shortcut(std::move(shortcut)), m_action(std::move(action)) {}
    bool matches(const KeyPress& press) const {
        return press.key == m_shortcut.key && press.control == m_shortcut.command && press.shift == m_shortcut.shift &&
               press.alt == m_shortcut.option;
    }
    const std::function<void()>& action() const { return m_action; }

private:
    KeyboardShortcut m_shortcut;
    std::function<void()> m_action;
};

// The whole shape receives the pointer, transparent parts included.
class ContentShapeNode final : public ModifierNode {
public:
    ContentShapeNode(View content, Shape shape) : ModifierNode(std::move(content)), m_shape(std::move(shape)) {}
    const Shape& shape() const { return m_shape; }
    HitRole hitRole() const override { return HitRole::contentShape; }

private:
    Shape m_shape;
};

class HitTestingNode final : public ModifierNode {
public:
    HitTestingNode(View content, bool enabled) : ModifierNode(std::move(content)), m_enabled(enabled) {}
    bool enabled() const { return m_enabled; }
    HitRole hitRole() const override { return HitRole::hitTesting; }

private:
    bool m_enabled;
};

class HelpNode final : public ModifierNode {
public:
    HelpNode(View content, std::string text) : ModifierNode(std::move(content)), m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Lays its content out at its ideal length along the axis and shows the part at the offset the
// interaction state holds for it.
class ScrollNode final : public ModifierNode {
public:
    ScrollNode(View content, Axis axis, bool showsIndicators)
        : ModifierNode(std::move(content)), m_axis(axis), m_showsIndicators(showsIndicators) {}
    Axis axis() const { return m_axis; }
    // How far the content can move: its length beyond the visible length.
    double scrollExtent(const Element& self) const;
    // Where the indicator is drawn, when it is shown.
    std::optional<Rect> indicatorRect(const Element& self) const;

    void resolve(Element& self, LayoutPass& pass) const override;
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override;
    void draw(const Element& self, DisplayListBuilder& builder) const override;

private:
    Proposal contentProposal(const Proposal& proposal) const;
    Axis m_axis;
    bool m_showsIndicators;
};

// Takes part in keyboard focus (Tab stops here) unless disabled, which takes its whole subtree
// out; draws the focus ring while focused.
class FocusableNode final : public ModifierNode {
public:
    FocusableNode(View content, bool enabled, FocusInteraction interaction);
    bool enabled() const { return m_enabled; }
    bool focusesOnClick() const { return m_enabled && m_interaction == FocusInteraction::edit; }
    void resolve(Element& self, LayoutPass& pass) const override;

private:
    bool m_enabled;
    FocusInteraction m_interaction;
};

// Ties the focus of the first control in its content to the caller's flag.
class FocusBindingNode final : public ModifierNode {
public:
    FocusBindingNode(View content, bool isFocused, std::function<void(bool)> onChange)
        : ModifierNode(std::move(content)), m_isFocused(isFocused), m_onChange(std::move(onChange)) {}
    bool isFocused() const { return m_isFocused; }
    const std::function<void(bool)>& onChange() const { return m_onChange; }

private:
    bool m_isFocused;
    std::function<void(bool)> m_onChange;
};

// What assistive tools are told about its content (the nearest modifier giving each wins).
struct AccessibilityTraits {
    std::optional<std::string> label;
    std::optional<AccessibilityRole> role;
    // What the control is set to: a picker's choice, a slider's percentage.
    std::optional<std::string> value;
    // For check boxes and radio buttons.
    std::optional<bool> checked;
    // For sliders.
    std::optional<AccessibilityAdjustment> adjustment;
};

class AccessibilityNode final : public ModifierNode {
public:
    AccessibilityNode(View content, AccessibilityTraits traits)
        : ModifierNode(std::move(content)), m_traits(std::move(traits)) {}
    const AccessibilityTraits& traits() const { return m_traits; }

private:
    AccessibilityTraits m_traits;
};

class ButtonNode final : public ModifierNode {
public:
    // An action that needs to know where the button is and what it sees (a menu opens under it).
    using PlacedAction = std::function<void(const Rect& frame, const EnvironmentValues& environment)>;

    ButtonNode(View label, std::function<void()> action);
    ButtonNode(View label, PlacedAction action);
    bool hasAction() const { return static_cast<bool>(m_action); }
    void run(const Element& self) const { m_action(self.frame, *self.environment); }
    void resolve(Element& self, LayoutPass& pass) const override;

private:
    PlacedAction m_action;
};

} // namespace platform::ui
