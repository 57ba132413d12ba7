#include "Platform/UI/Qt/QtTextEditors.hpp"

#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Qt/QtFonts.hpp"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>
#include <functional>

namespace platform::ui {

namespace {

// What a widget reads when the user acts: the latest description of its control.
struct EditorState {
    TextEditing editing;
    // The user edited since the tree was last built, so the tree's text may be older.
    bool pendingEdit = false;
};

QColor qtColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

// The view layer's sizes are device-independent pixels; widgets take point sizes.
QFont widgetFont(const Font& font, const QWidget& widget) {
    QFont result = qtFont(font);
    result.setPointSizeF(font.size * 72.0 / widget.logicalDpiY());
    return result;
}

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

void run(const std::function<void()>& action) {
    if (action) {
        const auto copy = action;
        copy();
    }
}

void reportFocus(const std::shared_ptr<EditorState>& state, const QFocusEvent& event, bool focused) {
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) {
        return;
    }
    if (const auto report = state->editing.options.onFocusChange) {
        report(focused);
    }
}

void applyPalette(QWidget& widget, const TextEditingStyle& style) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Text, qtColor(style.textColor));
        palette.setColor(group, QPalette::PlaceholderText, qtColor(style.placeholderColor));
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(false);
    widget.setFont(widgetFont(style.font, widget));
}

class LineEditor final : public QLineEdit {
public:
    LineEditor(QWidget& parent, std::shared_ptr<EditorState> state) : QLineEdit(&parent), m_state(std::move(state)) {
        setFrame(false);
        setTextMargins(0, 0, 0, 0);
        connect(this, &QLineEdit::textEdited, this, [state = m_state](const QString& text) {
            state->pendingEdit = true;
            if (const auto report = state->editing.onChange) {
                report(text.toStdString());
            }
        });
    }

    void applyStyle() {
        const TextFieldOptions& options = m_state->editing.options;
        setEchoMode(m_state->editing.kind == TextEditingKind::secure ? QLineEdit::Password : QLineEdit::Normal);
        applyPalette(*this, options.style);
        m_placeholderFont = widgetFont(options.style.placeholderFont.value_or(options.style.font), *this);
        update();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const TextFieldOptions& options = m_state->editing.options;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && options.onSubmit) {
            run(options.onSubmit);
            return;
        }
        if (event->key() == Qt::Key_Escape && options.onCancel) {
            run(options.onCancel);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    // The placeholder may have a font of its own, so it is drawn here rather than by the base.
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        const std::string& placeholder = m_state->editing.options.placeholder;
        if (!text().isEmpty() || placeholder.empty()) {
            return;
        }
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The line edit keeps its text this far from the contents' edge.
        constexpr int textInset = 2;
        const QRect textArea =
            style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(textInset, 0, -textInset, 0);
        QPainter painter(this);
        painter.setFont(m_placeholderFont);
        painter.setPen(qtColor(m_state->editing.options.style.placeholderColor));
        const QString elided =
            QFontMetrics(m_placeholderFont).elidedText(qtText(placeholder), Qt::ElideRight, textArea.width());
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, elided);
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        reportFocus(m_state, *event, true);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        reportFocus(m_state, *event, false);
    }

private:
    std::shared_ptr<EditorState> m_state;
    QFont m_placeholderFont;
};

class PlainEditor final : public QPlainTextEdit {
public:
    PlainEditor(QWidget& parent, std::shared_ptr<EditorState> state)
        : QPlainTextEdit(&parent), m_state(std::move(state)) {
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            m_state->pendingEdit = true;
            if (const auto report = m_state->editing.onChange) {
                report(toPlainText().toStdString());
            }
        });
    }

    void applyStyle() {
        const TextFieldOptions& options = m_state->editing.options;
        applyPalette(*this, options.style);
        applyPalette(*viewport(), options.style);
        setPlaceholderText(qtText(options.placeholder));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && m_state->editing.options.onCancel) {
            run(m_state->editing.options.onCancel);
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        reportFocus(m_state, *event, true);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusOutEvent(event);
        reportFocus(m_state, *event, false);
    }

private:
    std::shared_ptr<EditorState> m_state;
};

QRect widgetRect(const Rect& rect) {
    const int left = static_cast<int>(std::floor(rect.x));
    const int top = static_cast<int>(std::floor(rect.y));
    return {left, top, static_cast<int>(std::ceil(rect.maxX())) - left, static_cast<int>(std::ceil(rect.maxY())) - top};
}

} // namespace

struct QtTextEditors::Editor {
    std::shared_ptr<EditorState> state = std::make_shared<EditorState>();
    QPointer<QWidget> widget;
    LineEditor* line = nullptr;
    PlainEditor* plain = nullptr;

    QString widgetText() const { return line ? line->text() : plain->toPlainText(); }

    void setWidgetText(const QString& text) {
        const QSignalBlocker blocker(widget.data());
        if (line) {
            line->setText(text);
        } else {
            plain->setPlainText(text);
        }
    }

    void applyStyle() {
        if (line) {
            line->applyStyle();
        } else {
            plain->applyStyle();
        }
    }

    void focusSoon() {
        QTimer::singleShot(0, widget.data(), [widget = widget] {
            if (widget && widget->window()->isVisible()) {
                widget->setFocus(Qt::OtherFocusReason);
            }
        });
    }
};

QtTextEditors::QtTextEditors(QWidget& surface) : m_surface(surface) {}

QtTextEditors::~QtTextEditors() {
    for (auto& [identity, editor] : m_editors) {
        delete editor->widget.data();
    }
}

void QtTextEditors::treeRebuilt() {
    for (auto& [identity, editor] : m_editors) {
        editor->state->pendingEdit = false;
    }
}

void QtTextEditors::sync(const LayoutTree& tree) {
    std::map<std::uint64_t, std::unique_ptr<Editor>> kept;
    for (const TextEditingPlacement& placement : textEditingControls(tree)) {
        const TextEditing& editing = *placement.editing;
        auto found = m_editors.find(placement.identity);
        const bool kindChanged = found != m_editors.end() && found->second->state->editing.kind != editing.kind;
        if (found != m_editors.end() && (kindChanged || !found->second->widget)) {
            delete found->second->widget.data();
            m_editors.erase(found);
            found = m_editors.end();
        }
        std::unique_ptr<Editor> editor;
        bool created = false;
        if (found == m_editors.end()) {
            editor = std::make_unique<Editor>();
            editor->state->editing = editing;
            if (editing.kind == TextEditingKind::multiLine) {
                editor->plain = new PlainEditor(m_surface, editor->state);
                editor->widget = editor->plain;
            } else {
                editor->line = new LineEditor(m_surface, editor->state);
                editor->widget = editor->line;
            }
            editor->setWidgetText(qtText(editing.text));
            editor->applyStyle();
            created = true;
        } else {
            editor = std::move(found->second);
            m_editors.erase(found);
            const TextEditing previous = std::exchange(editor->state->editing, editing);
            if (!(previous.options.style == editing.options.style) ||
                previous.options.placeholder != editing.options.placeholder) {
                editor->applyStyle();
            }
            if (!editor->state->pendingEdit && editor->widgetText() != qtText(editing.text)) {
                editor->setWidgetText(qtText(editing.text));
            }
            if (editing.options.focused != previous.options.focused && editing.options.focused) {
                if (*editing.options.focused) {
                    editor->focusSoon();
                } else {
                    editor->widget->clearFocus();
                }
            }
        }
        QWidget& widget = *editor->widget;
        widget.setLayoutDirection(placement.layoutDirection == LayoutDirection::rightToLeft ? Qt::RightToLeft
                                                                                            : Qt::LeftToRight);
        const QRect frame = widgetRect(placement.frame);
        widget.setGeometry(frame);
        const QRect visible = widgetRect(placement.visibleFrame);
        if (visible.isEmpty()) {
            widget.hide();
        } else {
            if (visible == frame) {
                widget.clearMask();
            } else {
                widget.setMask(QRegion(visible.translated(-frame.topLeft())));
            }
            widget.show();
        }
        if (created && editing.options.focused.value_or(false)) {
            editor->focusSoon();
        }
        kept.emplace(placement.identity, std::move(editor));
    }
    for (auto& [identity, editor] : m_editors) {
        if (editor->widget) {
            editor->widget->hide();
            editor->widget->deleteLater();
        }
    }
    m_editors = std::move(kept);
}

} // namespace platform::ui
