#include "Platform/UI/Qt/QtStatusItem.hpp"

#include "Platform/UI/Qt/QtMenuBuilder.hpp"
#include "Platform/UI/Qt/TooltipWindow.hpp"
#include "Platform/UI/Qt/X11CompositorWatch.hpp"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QRectF>
#include <QSystemTrayIcon>
#include <QTimer>

namespace platform::ui {

namespace {

// Qt's X11 tray icon is a widget of its own that answers its help events with the desktop's
// tooltip; the app's tip shows in its place, off the task bar.
class TrayTipFilter final : public QObject {
public:
    explicit TrayTipFilter(const QSystemTrayIcon& icon) : m_icon(icon) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !(watched->inherits("QSystemTrayIconSys") ||
                                                  watched->objectName() == QLatin1String("QSystemTrayIconSys"))) {
            return false;
        }
        if (!m_icon.toolTip().isEmpty()) {
            TooltipWindow::show(m_icon.toolTip().toStdString(), static_cast<QHelpEvent*>(event)->globalPos());
        }
        return true;
    }

private:
    const QSystemTrayIcon& m_icon;
};

} // namespace

class QtStatusItem::Tray {
public:
    explicit Tray(QtStatusItem& owner)
        : m_owner(owner), m_compositorChange(X11CompositorWatch::shared().changed().subscribe([this] {
              m_menuOutdated = true;
              if (!m_menu->isVisible()) {
                  remakeMenu();
              }
          })) {
        remakeMenu();
        QObject::connect(&icon, &QSystemTrayIcon::activated, &icon, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::Trigger) {
                return;
            }
            if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
                m_menu->popup(QCursor::pos());
            } else if (m_owner.onClick) {
                m_owner.onClick();
            }
        });
    }

    QSystemTrayIcon icon;

private:
    TrayTipFilter m_tipFilter{icon};
    // A menu's window keeps the visual it was made with: after a compositor starts or stops,
    // the next opening gets a menu made for the new one.
    void remakeMenu() {
        m_menuOutdated = false;
        auto menu = std::make_unique<QMenu>();
        fillQMenu(*menu, Menu{});
        QObject::connect(menu.get(), &QMenu::aboutToShow, menu.get(),
                         [this] { fillQMenu(*m_menu, m_owner.menuProvider ? m_owner.menuProvider() : Menu{}); });
        QObject::connect(menu.get(), &QMenu::aboutToHide, menu.get(), [this] {
            if (m_menuOutdated) {
                QTimer::singleShot(0, &icon, [this] { remakeMenu(); });
            }
        });
        icon.setContextMenu(menu.get());
        if (m_menu) {
            // It may be closing right now: it goes once the event loop is back.
            m_menu.release()->deleteLater();
        }
        m_menu = std::move(menu);
    }

    QtStatusItem& m_owner;
    std::unique_ptr<QMenu> m_menu;
    bool m_menuOutdated = false;
    Subscription m_compositorChange;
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
