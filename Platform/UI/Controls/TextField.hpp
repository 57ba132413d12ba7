#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Text/Font.hpp"
#include "Platform/UI/Views/View.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class TextEditingKind { singleLine, secure, multiLine };

// How an editing control draws: always without a bezel or background of its own, so the
// view behind it shows through.
struct TextEditingStyle {
    Font font = Font::system(13);
    Color textColor = Color::white.opacity(0.95);
    // The placeholder's font; the text's font when none.
    std::optional<Font> placeholderFont;
    Color placeholderColor = Color::white.opacity(0.45);
    bool operator==(const TextEditingStyle&) const = default;
};

struct TextFieldOptions {
    std::string placeholder;
    TextEditingStyle style;
    // Return in a single-line field; a multi-line editor takes Return as a line break.
    std::function<void()> onSubmit;
    // Escape; when unset, Escape goes on to the window.
    std::function<void()> onCancel;
    // The caller's wish for keyboard focus: true focuses the control one event-loop turn after
    // it appears or when the wish turns true, false takes focus away when it turns false,
    // none leaves focus to the user.
    std::optional<bool> focused;
    std::function<void(bool focused)> onFocusChange;
};

// Everything the window needs to make and update the editing widget of one control. The view
// keeps no text: edits are reported through onChange and the caller stores the value, which
// comes back in the next tree.
struct TextEditing {
    TextEditingKind kind = TextEditingKind::singleLine;
    std::string text;
    std::function<void(const std::string&)> onChange;
    TextFieldOptions options;
};

// A one-line editing control as wide as offered and one line of its font high.
View TextField(std::string text, std::function<void(const std::string&)> onChange, TextFieldOptions options = {});
// A one-line field whose characters are shown as dots and cannot be copied out.
View SecureField(std::string text, std::function<void(const std::string&)> onChange, TextFieldOptions options = {});
// A multi-line editor that fills the space offered.
View TextEditor(std::string text, std::function<void(const std::string&)> onChange, TextFieldOptions options = {});

// Set in a window that puts real editing widgets over the controls; the controls then draw
// nothing themselves. Elsewhere (snapshots, layout tests) they draw their text or placeholder.
extern const EnvironmentKey<bool> hostedTextEditingKey;

// An editing control of a laid-out tree: where it is and what it holds.
struct TextEditingPlacement {
    std::uint64_t identity = 0;
    Rect frame;
    // The part of the frame left visible by the clips above it.
    Rect visibleFrame;
    LayoutDirection layoutDirection = LayoutDirection::leftToRight;
    const TextEditing* editing = nullptr;
};

std::vector<TextEditingPlacement> textEditingControls(const LayoutTree& tree);
// The description of the editing control at or under `element`, if any.
const TextEditing* textEditingAt(const ElementRef& element);

// Drive a control as the user would, without a window: typing replaces the whole text.
bool enterText(const ElementRef& control, const std::string& text);
bool submitText(const ElementRef& control);
bool cancelText(const ElementRef& control);

} // namespace platform::ui
