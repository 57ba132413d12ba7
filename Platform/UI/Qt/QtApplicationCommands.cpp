#include "Platform/UI/Qt/QtApplicationCommands.hpp"

#include "Platform/UI/Qt/QtKeyPress.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWindow>

namespace platform::ui {

namespace {

// Qt's text widgets, found by class name so this layer needs no widget headers.
bool isTextInput(const QObject* object) {
    return object != nullptr &&
           (object->inherits("QLineEdit") || object->inherits("QTextEdit") || object->inherits("QPlainTextEdit"));
}

const char* textSlot(StandardCommand command) {
    switch (command) {
    case StandardCommand::undo:
        return "undo";
    case StandardCommand::redo:
        return "redo";
    case StandardCommand::cut:
        return "cut";
    case StandardCommand::copy:
        return "copy";
    case StandardCommand::paste:
        return "paste";
    case StandardCommand::selectAll:
        return "selectAll";
    default:
        return nullptr;
    }
}

bool isShownTopLevel(const QWindow* window) {
    return window->isVisible() && window->transientParent() == nullptr;
}

} // namespace

class QtApplicationCommands::KeyFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the window's own delivery, so a key is handled once and not again for each widget.
        if (event->type() == QEvent::KeyPress && handler && watched->isWindowType()) {
            if (const auto press = keyPress(*static_cast<QKeyEvent*>(event)); press && handler(*press)) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

    std::function<bool(const KeyPress&)> handler;
    // The windows the app hid, shown again by unhideAllApplications.
    QList<QWindow*> hidden;
};

QtApplicationCommands::QtApplicationCommands() : m_filter(std::make_unique<KeyFilter>()) {
    QGuiApplication::instance()->installEventFilter(m_filter.get());
}

QtApplicationCommands::~QtApplicationCommands() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(m_filter.get());
    }
}

void QtApplicationCommands::perform(StandardCommand command) {
    if (const char* slot = textSlot(command)) {
        if (QObject* focus = QGuiApplication::focusObject(); isTextInput(focus)) {
            QMetaObject::invokeMethod(focus, slot);
        }
        return;
    }
    QWindow* focused = QGuiApplication::focusWindow();
    switch (command) {
    case StandardCommand::hideApplication:
        m_filter->hidden.clear();
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (isShownTopLevel(window)) {
                m_filter->hidden.push_back(window);
                window->hide();
            }
        }
        break;
    case StandardCommand::unhideAllApplications:
        for (QWindow* window : std::as_const(m_filter->hidden)) {
            if (QGuiApplication::topLevelWindows().contains(window)) {
                window->show();
            }
        }
        m_filter->hidden.clear();
        break;
    case StandardCommand::terminate:
        QCoreApplication::quit();
        break;
    case StandardCommand::minimizeWindow:
        if (focused != nullptr) {
            focused->showMinimized();
        }
        break;
    case StandardCommand::closeWindow:
        if (focused != nullptr) {
            focused->close();
        }
        break;
    case StandardCommand::bringAllToFront:
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (isShownTopLevel(window)) {
                window->raise();
            }
        }
        break;
    default:
        break;
    }
}

bool QtApplicationCommands::isTextInputFocused() const {
    return QGuiApplication::focusWindow() != nullptr && isTextInput(QGuiApplication::focusObject());
}

void QtApplicationCommands::setShortcutHandler(std::function<bool(const KeyPress&)> handler) {
    m_filter->handler = std::move(handler);
}

int QtApplicationCommands::runEventLoop() {
    return QCoreApplication::exec();
}

} // namespace platform::ui
