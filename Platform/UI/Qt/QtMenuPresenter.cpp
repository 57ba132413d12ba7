#include "Platform/UI/Qt/QtMenuPresenter.hpp"

#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace platform::ui {

QMenu* popUpMenu(QWindow& window, const Menu& menu, const Rect& anchor, std::function<void()> onClosed) {
    auto* popup = new QMenu;
    fillQMenu(*popup, menu);
    popup->setMinimumWidth(static_cast<int>(std::lround(anchor.width)));
    // The chosen action runs right after the menu hid, before the deferred delete and before
    // `onClosed`, which waits for the event loop; the window may be gone by then.
    QObject::connect(popup, &QMenu::aboutToHide, popup,
                     [popup, owner = QPointer<QWindow>(&window), onClosed = std::move(onClosed)] {
                         popup->deleteLater();
                         if (onClosed && owner) {
                             QTimer::singleShot(0, owner, onClosed);
                         }
                     });
    const QPoint below = window.mapToGlobal(
        QPoint(static_cast<int>(std::lround(anchor.x)), static_cast<int>(std::lround(anchor.maxY()))));
    popup->popup(below);
    return popup;
}

} // namespace platform::ui
