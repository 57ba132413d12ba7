#include "Platform/UI/Qt/TooltipWindow.hpp"

#include "Platform/UI/Qt/QtCanvas.hpp"
#include "Platform/UI/Qt/QtFonts.hpp"
#include "Platform/UI/Qt/QtMenuBuilder.hpp"
#include "Platform/UI/Qt/RoundedWindowOutline.hpp"
#include "Platform/UI/Qt/X11CompositorWatch.hpp"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr int widestText = 420;
constexpr int horizontalPadding = 9;
constexpr int verticalPadding = 5;
// Below the pointer's hot spot, clear of a pointer of the usual size; above it, this far.
constexpr int belowPointer = 20;
constexpr int abovePointer = 6;
constexpr int shownMilliseconds = 10000;

// A tip window is made for one visual, so each tip gets a window of its own, made for the
// desktop as it is when the tip shows.
class Tip final : public QWidget {
public:
    Tip(const std::string& text, const MenuAppearance& look)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
          m_text(QString::fromStdString(text)), m_translucent(X11CompositorWatch::shared().isCompositing()),
          m_look(m_translucent ? look : opaqueMenuAppearance(look)) {
        setAttribute(Qt::WA_TranslucentBackground, m_translucent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = qtFont(look.font);
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(look.font.size))));
        setFont(font);
        const QRect textBox = QFontMetrics(font).boundingRect(QRect(0, 0, widestText, 10000), Qt::TextWordWrap, m_text);
        resize(textBox.width() + 2 * horizontalPadding, textBox.height() + 2 * verticalPadding);
        if (!m_translucent) {
            new RoundedWindowOutline(*this, radius());
        }
    }

    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_translucent) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(rect(), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            // Whatever the cut leaves of the corners is the tip's own colour.
            painter.fillRect(rect(), qtColor(m_look.background));
        }
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius(), radius());
        painter.fillPath(outline, qtColor(m_look.background));
        painter.setPen(QPen(qtColor(m_look.border), 1));
        painter.drawPath(outline);
        painter.setPen(qtColor(m_look.text));
        painter.drawText(rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    double radius() const { return std::min(m_look.cornerRadius * 0.6, height() / 2.0); }

    QString m_text;
    bool m_translucent;
    MenuAppearance m_look;
};

// Below the pointer, or above it where below leaves the free area of the pointer's screen (the
// screen less its panels and docks), and inside that area.
QPoint placement(QSize size, QPoint pointer) {
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QPoint place(pointer.x() + 2, pointer.y() + belowPointer);
    if (screen == nullptr) {
        return place;
    }
    const QRect free = screen->availableGeometry();
    if (place.y() + size.height() > free.bottom() + 1) {
        place.setY(pointer.y() - abovePointer - size.height());
    }
    place.setX(std::clamp(place.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
    place.setY(std::clamp(place.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
    return place;
}

// Hides the tip on what ends a tooltip: a press, a key, a wheel turn, the pointer leaving a
// window of the app; and after a while.
class TipCloser final : public QObject {
public:
    TipCloser() {
        m_timer.setSingleShot(true);
        m_timer.setInterval(shownMilliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, this, [] { TooltipWindow::hide(); });
    }
    void watch() {
        qApp->installEventFilter(this);
        m_timer.start();
    }
    void stop() {
        qApp->removeEventFilter(this);
        m_timer.stop();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            QTimer::singleShot(0, this, [] { TooltipWindow::hide(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    QTimer m_timer;
};

QPointer<Tip>& shownTip() {
    static QPointer<Tip> tip;
    return tip;
}

TipCloser& closer() {
    static TipCloser* const shared = new TipCloser;
    return *shared;
}

} // namespace

void TooltipWindow::show(const std::string& text, QPoint pointer) {
    hide();
    const auto& look = menuAppearance();
    if (!look) {
        QToolTip::showText(pointer, QString::fromStdString(text));
        return;
    }
    auto* tip = new Tip(text, *look);
    tip->move(placement(tip->size(), pointer));
    tip->show();
    shownTip() = tip;
    closer().watch();
}

void TooltipWindow::hide() {
    if (Tip* tip = shownTip()) {
        closer().stop();
        shownTip() = nullptr;
        tip->hide();
        tip->deleteLater();
    }
    QToolTip::hideText();
}

std::optional<std::string> TooltipWindow::shownText() {
    if (const Tip* tip = shownTip()) {
        return tip->text().toStdString();
    }
    if (QToolTip::isVisible()) {
        return QToolTip::text().toStdString();
    }
    return std::nullopt;
}

std::optional<QRect> TooltipWindow::shownFrame() {
    if (const Tip* tip = shownTip()) {
        return tip->geometry();
    }
    return std::nullopt;
}

} // namespace platform::ui
