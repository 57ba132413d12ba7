#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstddef>
#include <functional>

class QPainter;

namespace platform::ui {

// The pixels under the time-driven views of a window's frames: what the drawing paints in their
// rectangles ahead of their own commands. Each frame starts from a copy of them and draws only
// the views' commands and what lies over them. They are kept per drawing, for every rectangle a
// frame asked for since (the waveform's alone, and with the timeline's at its tick), and painted
// again whenever the drawing was made anew, the split moved, or the window's size, pixel layout
// or fill changed.
class FrameBackdrop {
public:
    struct Key {
        int drawing = -1;
        std::size_t split = 0;
        QSize window;
        QImage::Format format = QImage::Format_Invalid;
        QRgb fill = 0;
        bool operator==(const Key&) const = default;
    };
    // Paints what lies under the views, clipped to a part of the window.
    using Paint = std::function<void(QPainter& painter, const QRect& area)>;

    // Copies the pixels of `area` for `key` to `painter`, painting first with `paint` the part of
    // it not kept yet. They are kept at the window's size, so what they hold is drawn exactly as
    // on the window (layers and shadows included).
    void draw(QPainter& painter, const Key& key, const QRect& area, const Paint& paint);
    // Lets the pixels go (a hidden or resized window); the next draw paints them again.
    void release();
    std::size_t heldBytes() const { return static_cast<std::size_t>(m_pixels.sizeInBytes()); }

private:
    Key m_key;
    QImage m_pixels;
    // Where m_pixels hold the drawing of m_key.
    QRegion m_kept;
};

} // namespace platform::ui
