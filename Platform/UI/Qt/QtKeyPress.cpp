#include "Platform/UI/Qt/QtKeyPress.hpp"

#include <QKeyEvent>

namespace platform::ui {

std::optional<KeyPress> keyPress(const QKeyEvent& event) {
    KeyPress press;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press.key = "return";
        break;
    case Qt::Key_Escape:
        press.key = "escape";
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        press.key = "tab";
        break;
    case Qt::Key_Space:
        press.key = "space";
        break;
    case Qt::Key_Left:
        press.key = "left";
        break;
    case Qt::Key_Right:
        press.key = "right";
        break;
    case Qt::Key_Up:
        press.key = "up";
        break;
    case Qt::Key_Down:
        press.key = "down";
        break;
    default:
        if (event.key() >= 0x20 && event.key() < 0x7F) {
            press.key = std::string(1, static_cast<char>(QChar(event.key()).toLower().unicode()));
        } else {
            return std::nullopt;
        }
    }
    press.control = event.modifiers().testFlag(Qt::ControlModifier);
    press.shift = event.modifiers().testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
    press.alt = event.modifiers().testFlag(Qt::AltModifier);
    return press;
}

} // namespace platform::ui
