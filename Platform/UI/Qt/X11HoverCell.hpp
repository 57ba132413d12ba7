#pragma once

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace platform::ui {

// An input-only child window over the part of a window where the pointer's moves change
// nothing: the window system keeps those moves from the toolkit, which would wake for each.
// The cell reports the pointer leaving it; the window's own crossings read as if the cell were
// not there. A wheel turned over it, which reaches the toolkit only as emulated buttons, is
// reported too. Only under X11.
class X11HoverCell {
public:
    explicit X11HoverCell(QWidget& window);
    ~X11HoverCell();
    X11HoverCell(const X11HoverCell&) = delete;
    X11HoverCell& operator=(const X11HoverCell&) = delete;

    // Where the pointer went, in the window's device pixels.
    std::function<void(QPoint)> onLeft;
    // The turn of a wheel notch in eighths of a degree, where the pointer is.
    std::function<void(QPoint angleDelta, QPoint)> onWheel;

    bool isAvailable() const;
    // `area` in the window's device pixels.
    void show(const QRect& area);
    void hide();
    bool isShown() const;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace platform::ui
