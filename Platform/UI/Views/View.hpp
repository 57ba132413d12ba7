#pragma once

#include "Platform/UI/Animation/Animation.hpp"
#include "Platform/UI/Animation/Transition.hpp"
#include "Platform/UI/Drawing/Canvas.hpp"
#include "Platform/UI/Drawing/Color.hpp"
#include "Platform/UI/Drawing/Paint.hpp"
#include "Platform/UI/Geometry/Alignment.hpp"
#include "Platform/UI/Layout/Proposal.hpp"
#include "Platform/UI/Text/Font.hpp"
#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Views/ShapeStyle.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class CancellationToken;
class ChangeSignal;
} // namespace platform

namespace platform::ui {

class Node;
class Shape;

enum class AccessibilityRole { button, link, popUpButton, checkBox, radioButton, slider, staticText, image };

// How a focusable view takes the focus: `edit` also from a click, `activate` from the keyboard only.
enum class FocusInteraction { edit, activate };

// A control set to a number in a range (a slider): assistive tools read the number and set a
// new one through `set`.
struct AccessibilityAdjustment {
    double value = 0;
    double minimum = 0;
    double maximum = 1;
    // Values snap to multiples of the step above the minimum; 0 takes any value.
    double step = 0;
    std::function<void(double)> set;
};

struct Spacing {
    double value = 8;
};
struct Width {
    double value = 0;
};
struct Height {
    double value = 0;
};
enum class ContentMode { fit, fill };

// A drag in the coordinates of the view that has the gesture (origin at its top left).
struct DragValue {
    Point startLocation;
    Point location;
    Size size;
    double translationX() const { return location.x - startLocation.x; }
    double translationY() const { return location.y - startLocation.y; }
};

struct DragGesture {
    double minimumDistance = 10;
    std::function<void(const DragValue&)> onChanged;
    std::function<void(const DragValue&)> onEnded;
};

// A shortcut as the views describe it. `command` is the primary modifier, which on Linux is Control.
struct KeyboardShortcut {
    // "return", "escape", "tab", "space", or one lower-case character.
    std::string key;
    bool command = false;
    bool shift = false;
    bool option = false;
};

// A key as the window received it.
struct KeyPress {
    std::string key;
    bool control = false;
    bool shift = false;
    bool alt = false;
};

struct TestId {
    std::string value;
};

// A frame of fixed width and/or height; a missing dimension is the content's own.
struct FixedFrame {
    std::optional<double> width;
    std::optional<double> height;
    Alignment alignment = Alignment::center;
};

// A flexible frame: the content is proposed the offered size clamped to the limits, and the
// frame's own size follows the offer up to the maximum (infinity fills).
struct Frame {
    std::optional<double> minWidth;
    std::optional<double> idealWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> idealHeight;
    std::optional<double> maxHeight;
    Alignment alignment = Alignment::center;

    // Takes all the width and height offered.
    static Frame fill(Alignment alignment = Alignment::center) {
        return {.maxWidth = infinity, .maxHeight = infinity, .alignment = alignment};
    }
    static Frame fillWidth(Alignment alignment = Alignment::center) {
        return {.maxWidth = infinity, .alignment = alignment};
    }
    static Frame fillHeight(Alignment alignment = Alignment::center) {
        return {.maxHeight = infinity, .alignment = alignment};
    }
};

// A view: an immutable tree of nodes built by a function of its inputs. Modifiers return a
// new view that wraps this one, so a tree reads top-down like its description.
class View {
public:
    // The empty view: takes no space and is skipped by stacks.
    View();
    explicit View(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    // A colour or gradient as a view fills the space it is offered.
    View(Color color);
    View(LinearGradient gradient);
    View(RadialGradient gradient);
    View(AngularGradient gradient);
    // A shape as a view is filled with the foreground style.
    View(const Shape& shape);

    const Node& node() const { return *m_node; }
    const std::shared_ptr<const Node>& nodePointer() const { return m_node; }
    bool isEmpty() const;

    // Layout.
    View padding(double amount = 16) const;
    View padding(Edges edges, double amount) const;
    View padding(EdgeInsets insets) const;
    View frame(FixedFrame frame) const;
    View frame(Frame frame) const;
    View frame(Width width, Alignment alignment = Alignment::center) const;
    View frame(Height height, Alignment alignment = Alignment::center) const;
    View frame(Width width, Height height, Alignment alignment = Alignment::center) const;
    // Proposes nothing (the ideal size) along the axes given.
    View fixedSize(Axes axes = Axes::both) const;
    View offset(double x, double y) const;
    View layoutPriority(double priority) const;
    View zIndex(double value) const;
    // Fits (or fills) the offer with the ratio given, or the content's ideal ratio.
    View aspectRatio(ContentMode mode = ContentMode::fit, std::optional<double> ratio = std::nullopt) const;

    // Layering.
    View background(View layer, Alignment alignment = Alignment::center) const;
    View overlay(View layer, Alignment alignment = Alignment::center) const;

    // Drawing.
    View clip(const Shape& shape, Antialiasing antialiasing = Antialiasing::on) const;
    View clipped(Antialiasing antialiasing = Antialiasing::off) const;
    View opacity(double amount) const;
    View scale(double amount, UnitPoint anchor = UnitPoint::center) const;
    View scale(double x, double y, UnitPoint anchor = UnitPoint::center) const;
    View shadow(Color color, double radius, double x = 0, double y = 0) const;
    View blendMode(BlendMode mode) const;
    // Shows the content only where `mask`, laid over it, is opaque, in proportion to its
    // opacity (a gradient fades the content out); the mask takes no pointer.
    View mask(View mask, Alignment alignment = Alignment::center) const;

    // Environment.
    View foreground(ShapeStyle style) const;
    View font(Font font) const;
    View lineLimit(std::optional<int> lines) const;
    View truncation(TruncationMode mode) const;
    View minimumScaleFactor(double factor) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View strikethrough(bool active = true, std::optional<Color> color = std::nullopt) const;
    View layoutDirection(LayoutDirection direction) const;
    View colorScheme(ColorScheme scheme) const;
    View transformEnvironment(std::function<void(EnvironmentValues&)> change) const;
    template <typename T>
    View environment(const EnvironmentKey<T>& key, T value) const {
        return transformEnvironment(
            [&key, value = std::move(value)](EnvironmentValues& values) { values.set(key, value); });
    }

    // Pointer. Gestures receive the pointer where their content draws, or over the whole
    // content shape when one is given.
    View onTap(std::function<void()> action, int count = 1) const;
    View onHover(std::function<void(bool)> action) const;
    View onDrag(DragGesture gesture) const;
    View keyboardShortcut(KeyboardShortcut shortcut, std::function<void()> action) const;
    View contentShape(const Shape& shape) const;
    View allowsHitTesting(bool enabled) const;
    View help(std::string text) const;
    // Tab stops here (and, taking `edit` focus, a click focuses it, as in a field; `activate`
    // focus comes from the keyboard only, as on a button); false takes the whole subtree out of
    // the focus order.
    View focusable(bool enabled = true, FocusInteraction interaction = FocusInteraction::edit) const;
    // Focus of the first control inside follows `isFocused`: a tree that newly says true moves the
    // focus there, one that newly says false lets it go; focus moved by the user is reported.
    View focused(bool isFocused, std::function<void(bool)> onChange) const;
    // What assistive tools read for this view and what kind of thing they announce.
    View accessibilityLabel(std::string label) const;
    View accessibilityRole(AccessibilityRole role) const;
    View accessibilityValue(std::string value) const;
    View accessibilityChecked(bool checked) const;
    View accessibilityAdjustment(AccessibilityAdjustment adjustment) const;
    View buttonStyle(std::function<View(const View& label, bool pressed)> style) const;

    // Animation: changes inside animate with `animation` in a build where `key` differs from
    // the build before; a transition plays when the view is inserted or removed by an
    // animated change.
    View animation(const Animation& animation, AnimationKey key) const;
    View transition(const Transition& transition) const;

    // Life in the host's tree: actions run after the layout pass in which the view came or
    // left; a task's token is cancelled when the view leaves (or its id changes).
    View onAppear(std::function<void()> action) const;
    View onDisappear(std::function<void()> action) const;
    View task(std::function<void(const CancellationToken&)> work) const;
    View task(std::uint64_t id, std::function<void(const CancellationToken&)> work) const;
    // Rebuilds the host's tree whenever `signal` notifies, while this view is in it.
    View observing(ChangeSignal& signal) const;

    // Presentation. While `isPresented`, shows `content` in a popover attached to this view's
    // `arrowEdge` (bottom: below it, its arrow pointing up at the view); a click outside or Escape
    // closes it and calls `onDismiss`, where the caller clears `isPresented`.
    View popover(bool isPresented, std::function<void()> onDismiss, std::function<View()> content,
                 Edge arrowEdge = Edge::top) const;
    // While `isPresented`, shows `content` in a modal panel over this view's window.
    View sheet(bool isPresented, std::function<void()> onDismiss, std::function<View()> content) const;

    // Identity and queries.
    View id(std::uint64_t identity) const;
    View id(const std::string& identity) const;
    View testId(std::string name) const;

private:
    std::shared_ptr<const Node> m_node;
};

using ViewBuilder = std::function<View()>;

} // namespace platform::ui
