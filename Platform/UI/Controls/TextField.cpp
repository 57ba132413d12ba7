#include "Platform/UI/Controls/TextField.hpp"

#include "Platform/UI/Text/TextLayout.hpp"
#include "Platform/UI/Views/Content.hpp"
#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/Structure.hpp"

#include <cmath>

namespace platform::ui {

const EnvironmentKey<bool> hostedTextEditingKey{false};

namespace {

constexpr double minimumIdealWidth = 40;
constexpr int editorIdealLines = 3;
constexpr double editorIdealWidth = 200;

// One dot per character (UTF-8 lead byte), as the widget shows a secure text.
std::string dotted(const std::string& text) {
    std::string dots;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) {
            dots += "\u2022";
        }
    }
    return dots;
}

// What a control shows where no widget covers it: its text, or the placeholder when empty.
View standIn(const TextEditing& editing) {
    const TextEditingStyle& style = editing.options.style;
    const bool empty = editing.text.empty();
    const std::string shown = empty                                     ? editing.options.placeholder
                              : editing.kind == TextEditingKind::secure ? dotted(editing.text)
                                                                        : editing.text;
    View text = Text(shown)
                    .font(empty ? style.placeholderFont.value_or(style.font) : style.font)
                    .foreground(empty ? style.placeholderColor : style.textColor);
    if (editing.kind == TextEditingKind::multiLine) {
        return text.frame(Frame::fill(Alignment::topLeading));
    }
    return text.lineLimit(1).frame(Frame::fill(Alignment::leading));
}

class TextEditingNode final : public ModifierNode {
public:
    explicit TextEditingNode(TextEditing editing) : ModifierNode(standIn(editing)), m_editing(std::move(editing)) {}

    const TextEditing& editing() const { return m_editing; }

    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override {
        const TextEditingStyle& style = m_editing.options.style;
        const auto lineHeight = [&pass](const Font& font) {
            return std::ceil(pass.textSystem().layout("Xg", TextStyle{font}, std::nullopt, std::nullopt).lineHeight);
        };
        const double line = std::max(lineHeight(style.font), lineHeight(style.placeholderFont.value_or(style.font)));
        const auto finite = [](std::optional<double> length) {
            return length && std::isfinite(*length) ? length : std::nullopt;
        };
        if (m_editing.kind == TextEditingKind::multiLine) {
            return {finite(proposal.width).value_or(editorIdealWidth),
                    finite(proposal.height).value_or(line * editorIdealLines)};
        }
        double width = 0;
        if (const auto offered = finite(proposal.width)) {
            width = *offered;
        } else {
            width =
                std::max(minimumIdealWidth, ModifierNode::sizeThatFits(self, Proposal(std::nullopt, line), pass).width);
        }
        return {width, line};
    }

    void draw(const Element& self, DisplayListBuilder& builder) const override {
        if (!(*self.environment)[hostedTextEditingKey]) {
            builder.drawChildren(self);
        }
    }

    bool isHitTarget(const Element&) const override { return true; }

private:
    TextEditing m_editing;
};

View makeControl(TextEditingKind kind, std::string text, std::function<void(const std::string&)> onChange,
                 TextFieldOptions options) {
    return View(
        std::make_shared<TextEditingNode>(TextEditing{kind, std::move(text), std::move(onChange), std::move(options)}));
}

const TextEditingNode* editingNode(const Element& element) {
    return dynamic_cast<const TextEditingNode*>(element.node.get());
}

const TextEditingNode* editingNodeAtOrBelow(const Element& element) {
    if (const auto* node = editingNode(element)) {
        return node;
    }
    for (const auto& child : element.children) {
        if (const auto* node = editingNodeAtOrBelow(*child)) {
            return node;
        }
    }
    return nullptr;
}

Rect visiblePart(const Element& element) {
    Rect visible = element.frame;
    for (const Element* above = element.parent; above != nullptr; above = above->parent) {
        if (dynamic_cast<const ClipNode*>(above->node.get()) != nullptr) {
            visible = visible.intersection(above->frame);
        }
    }
    return visible;
}

} // namespace

View TextField(std::string text, std::function<void(const std::string&)> onChange, TextFieldOptions options) {
    return makeControl(TextEditingKind::singleLine, std::move(text), std::move(onChange), std::move(options));
}

View SecureField(std::string text, std::function<void(const std::string&)> onChange, TextFieldOptions options) {
    return makeControl(TextEditingKind::secure, std::move(text), std::move(onChange), std::move(options));
}

View TextEditor(std::string text, std::function<void(const std::string&)> onChange, TextFieldOptions options) {
    return makeControl(TextEditingKind::multiLine, std::move(text), std::move(onChange), std::move(options));
}

std::vector<TextEditingPlacement> textEditingControls(const LayoutTree& tree) {
    std::vector<TextEditingPlacement> placements;
    for (const ElementRef& found : tree.findAll([](const Element& e) { return editingNode(e) != nullptr; })) {
        const Element& element = *found.element();
        placements.push_back({element.identity, element.frame, visiblePart(element),
                              element.environment->layoutDirection, &editingNode(element)->editing()});
    }
    return placements;
}

const TextEditing* textEditingAt(const ElementRef& element) {
    if (!element) {
        return nullptr;
    }
    const auto* node = editingNodeAtOrBelow(*element.element());
    return node ? &node->editing() : nullptr;
}

bool enterText(const ElementRef& control, const std::string& text) {
    const TextEditing* editing = textEditingAt(control);
    if (editing == nullptr || !editing->onChange) {
        return false;
    }
    editing->onChange(text);
    return true;
}

bool submitText(const ElementRef& control) {
    const TextEditing* editing = textEditingAt(control);
    if (editing == nullptr || editing->kind == TextEditingKind::multiLine || !editing->options.onSubmit) {
        return false;
    }
    editing->options.onSubmit();
    return true;
}

bool cancelText(const ElementRef& control) {
    const TextEditing* editing = textEditingAt(control);
    if (editing == nullptr || !editing->options.onCancel) {
        return false;
    }
    editing->options.onCancel();
    return true;
}

} // namespace platform::ui
