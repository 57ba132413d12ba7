#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstddef>
#include <functional>

class QPainter;

namespace platform::ui {

// The pixels under the time-driven views of a window's frames: what the drawing paints in their
// rectangle ahead of their own commands. Each frame starts from a copy of them and draws only
// the views' commands and what lies over them; they are painted again whenever the drawing was
// made anew, the split moved, or the rectangle, pixel layout or window fill changed.
class FrameBackdrop {
public:
    struct Key {
        int drawing = -1;
        std::size_t split = 0;
        QRect area;
        QSize window;
        QImage::Format format = QImage::Format_Invalid;
        QRgb fill = 0;
        bool operator==(const Key&) const = default;
    };

    // Copies the pixels for `key` to `painter` at their rectangle, painting them first with
    // `paint`, clipped to it, when they are not the ones kept. They are kept at the window's size,
    // so what they hold is drawn exactly as on the window (layers and shadows included).
    void draw(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& paint);

private:
    Key m_key;
    QImage m_pixels;
};

} // namespace platform::ui
