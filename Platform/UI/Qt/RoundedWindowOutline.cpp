#include "Platform/UI/Qt/RoundedWindowOutline.hpp"

#include <QEvent>
#include <QMetaObject>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QWidget>

namespace platform::ui {

RoundedWindowOutline::RoundedWindowOutline(QWidget& window, double radius)
    : QObject(&window), m_window(window), m_radius(radius) {
    window.installEventFilter(this);
}

bool RoundedWindowOutline::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        cut();
        // Once more after the window's own handling, which may set a mask of its own.
        QMetaObject::invokeMethod(
            this, [this] { cut(); }, Qt::QueuedConnection);
    }
    return false;
}

void RoundedWindowOutline::cut() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(m_window.rect()), m_radius, m_radius);
    m_window.setMask(QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill));
}

} // namespace platform::ui
