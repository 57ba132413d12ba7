#pragma once

#include <QObject>

class QWidget;

namespace platform::ui {

// Cuts an opaque window (a menu, a tooltip) to a rounded rectangle at every size it takes,
// after the window's own handling of the resize, so that its corners show what lies behind it
// where no compositor blends them. Lives as long as the window.
class RoundedWindowOutline final : public QObject {
public:
    RoundedWindowOutline(QWidget& window, double radius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cut();

    QWidget& m_window;
    double m_radius;
};

} // namespace platform::ui
