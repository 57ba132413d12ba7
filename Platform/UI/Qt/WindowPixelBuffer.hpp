#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace platform::ui {

// The pixels of a window, kept by the app for frames that change a few rectangles of it: they are
// painted here and handed to the X server at once, the part of each rectangle that changed since
// it was last sent, with no round trip and nothing else of the window touched. Qt paints the
// window as usual otherwise, from a copy of its own that these frames leave behind.
class WindowPixelBuffer {
public:
    explicit WindowPixelBuffer(QWidget& window);
    ~WindowPixelBuffer();
    WindowPixelBuffer(const WindowPixelBuffer&) = delete;
    WindowPixelBuffer& operator=(const WindowPixelBuffer&) = delete;

    // Paints `rects` (the window's pixels) with `paint`, clipped to them, and sends them. Answers
    // false, having sent nothing, where the window cannot take its pixels this way: not an X11
    // window, a device pixel ratio other than 1, or pixels laid out otherwise than the server's.
    bool present(const std::vector<QRect>& rects, const std::function<void(QPainter&)>& paint);
    // How the pixels are laid out, as `present` paints them.
    QImage::Format format() const { return m_pixels.format(); }
    // Qt painted the window: what the server shows is no longer what was sent last.
    void qtPainted() { m_sent.clear(); }
    // Lets the pixels go (a hidden or resized window); the next frame makes them again.
    void releasePixels();
    std::size_t heldBytes() const;

private:
    // A rectangle's rows one after another, as they were when sent.
    struct SentRect {
        QRect rect;
        std::vector<std::uint8_t> rows;
    };

    bool prepare();
    void release();
    void endPainting();
    SentRect gather(const QRect& rect) const;
    // `area`'s rows of the pixels, one after another from `into`.
    void copyRows(const QRect& area, std::uint8_t* into) const;
    // The bounds of the pixels where `next` differs from `last`, the same rectangle's; empty
    // where they are all the same.
    static QRect changedWithin(const SentRect& last, const SentRect& next);
    // Puts `area` of the pixels on the window.
    void send(const QRect& area);

    QWidget& m_window;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_windowId = 0;
    std::uint32_t m_context = 0;
    std::uint8_t m_depth = 0;
    bool m_usable = false;
    QImage m_pixels;
    // Paints m_pixels; ends before they are let go or made again.
    QPainter m_painter;
    // The rectangles as last sent, while the server still shows them: a frame sends only the part
    // of one that it changed.
    std::vector<SentRect> m_sent;
    // The rows of the area being put, one after another, as the request carries them.
    std::vector<std::uint8_t> m_putRows;
};

} // namespace platform::ui
