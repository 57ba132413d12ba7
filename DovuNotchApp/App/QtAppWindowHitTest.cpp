#include "DovuNotchApp/App/QtAppWindowHitTest.hpp"

#include <QGuiApplication>
#include <QRectF>
#include <QWindow>

namespace notch {

bool visibleAppWindowContains(platform::Point point) {
    const QPointF location(point.x, point.y);
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && QRectF(window->frameGeometry()).contains(location)) {
            return true;
        }
    }
    return false;
}

} // namespace notch
