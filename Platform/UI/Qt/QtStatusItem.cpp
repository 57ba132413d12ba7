#include "Platform/UI/Qt/QtStatusItem.hpp"

#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QRectF>
#include <QSystemTrayIcon>

namespace platform::ui {

class QtStatusItem::Tray {
public:
    explicit Tray(QtStatusItem& owner) {
        icon.setContextMenu(&menu);
        QObject::connect(&menu, &QMenu::aboutToShow, &menu,
                         [&owner, this] { fillQMenu(menu, owner.menuProvider ? owner.menuProvider() : Menu{}); });
        QObject::connect(&icon, &QSystemTrayIcon::activated, &icon,
                         [&owner, this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason != QSystemTrayIcon::Trigger) {
                                 return;
                             }
                             if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
                                 menu.popup(QCursor::pos());
                             } else if (owner.onClick) {
                                 owner.onClick();
                             }
                         });
    }

    QMenu menu;
    QSystemTrayIcon icon;
};

QtStatusItem::QtStatusItem() : m_tray(std::make_unique<Tray>(*this)) {}

QtStatusItem::~QtStatusItem() = default;

bool QtStatusItem::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtStatusItem::setVisible(bool visible) {
    m_tray->icon.setVisible(visible);
}

void QtStatusItem::setIcon(const Bitmap& icon) {
    if (icon.isNull()) {
        m_tray->icon.setIcon(QIcon());
        return;
    }
    const QImage image(reinterpret_cast<const uchar*>(icon.data()), icon.width(), icon.height(), icon.width() * 4,
                       QImage::Format_ARGB32_Premultiplied);
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    pixmap.setDevicePixelRatio(icon.scale());
    m_tray->icon.setIcon(QIcon(pixmap));
}

void QtStatusItem::setToolTip(const std::string& text) {
    m_tray->icon.setToolTip(QString::fromStdString(text));
}

bool QtStatusItem::contains(Point point) const {
    return m_tray->icon.isVisible() && QRectF(m_tray->icon.geometry()).contains(QPointF(point.x, point.y));
}

} // namespace platform::ui
