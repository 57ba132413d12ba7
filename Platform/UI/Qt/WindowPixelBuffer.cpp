#include "Platform/UI/Qt/WindowPixelBuffer.hpp"

#include "Platform/UI/Qt/QtX11Connection.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::ui {

namespace {

// A put request's own fields ahead of its pixels.
constexpr std::size_t putHeaderBytes = 24;

// The window's depth, when the server keeps its pixels as 32-bit words in this machine's byte
// order, the way QImage lays out its own; 0 otherwise.
std::uint8_t sharedLayoutDepth(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        return 0;
    }
    const std::uint8_t depth = geometry->depth;
    std::free(geometry);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if ((depth != 24 && depth != 32) || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return 0;
    }
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32 ? depth : 0;
        }
    }
    return 0;
}

} // namespace

WindowPixelBuffer::WindowPixelBuffer(QWidget& window) : m_window(window) {}

WindowPixelBuffer::~WindowPixelBuffer() {
    release();
}

void WindowPixelBuffer::release() {
    // The connection goes with the application object.
    if (m_connection != nullptr && m_context != 0 && qGuiApp != nullptr) {
        xcb_free_gc(m_connection, m_context);
        xcb_flush(m_connection);
    }
    m_context = 0;
    m_windowId = 0;
    m_usable = false;
    m_sent.clear();
}

bool WindowPixelBuffer::prepare() {
    if (!m_window.isWindow() || m_window.devicePixelRatioF() != 1) {
        return false;
    }
    if (m_connection == nullptr) {
        m_connection = qtX11Connection();
        if (m_connection == nullptr) {
            return false;
        }
    }
    // Made again with the window: its identity changes when Qt makes a new native window.
    const auto windowId = static_cast<xcb_window_t>(m_window.winId());
    if (windowId != m_windowId) {
        release();
        m_windowId = windowId;
        m_depth = sharedLayoutDepth(m_connection, windowId);
        m_usable = m_depth != 0;
        if (m_usable) {
            m_context = xcb_generate_id(m_connection);
            const std::uint32_t noExposures = 0;
            xcb_create_gc(m_connection, m_context, windowId, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
    }
    if (!m_usable) {
        return false;
    }
    const QImage::Format format = m_depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (m_pixels.size() != m_window.size() || m_pixels.format() != format) {
        endPainting();
        m_pixels = QImage(m_window.size(), format);
    }
    if (m_pixels.isNull()) {
        return false;
    }
    // Open from one frame to the next: beginning to paint costs more than a small frame's drawing.
    return m_painter.isActive() || m_painter.begin(&m_pixels);
}

bool WindowPixelBuffer::present(const std::vector<QRect>& rects, const std::function<void(QPainter&)>& paint) {
    if (!prepare()) {
        return false;
    }
    QRegion region;
    for (const QRect& rect : rects) {
        region += rect.intersected(m_pixels.rect());
    }
    if (region.isEmpty()) {
        return true;
    }
    m_painter.save();
    m_painter.setClipRegion(region);
    paint(m_painter);
    m_painter.restore();
    std::vector<SentRect> sent;
    bool changed = false;
    for (const QRect& rect : region) {
        SentRect next = gather(rect);
        const auto last =
            std::find_if(m_sent.begin(), m_sent.end(), [&](const SentRect& earlier) { return earlier.rect == rect; });
        // The server shows the pixels last sent there: only the part that differs goes again.
        const QRect changedArea = last == m_sent.end() ? rect : changedWithin(*last, next);
        if (!changedArea.isEmpty()) {
            send(changedArea);
            changed = true;
        }
        sent.push_back(std::move(next));
    }
    // What this frame left untouched still shows there; what it overlapped no longer does.
    for (SentRect& earlier : m_sent) {
        if (!region.intersects(earlier.rect)) {
            sent.push_back(std::move(earlier));
        }
    }
    m_sent = std::move(sent);
    if (changed) {
        xcb_flush(m_connection);
    }
    return true;
}

void WindowPixelBuffer::endPainting() {
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

void WindowPixelBuffer::releasePixels() {
    endPainting();
    m_pixels = QImage();
    m_sent = {};
    m_putRows = std::vector<std::uint8_t>();
}

std::size_t WindowPixelBuffer::heldBytes() const {
    std::size_t bytes = static_cast<std::size_t>(m_pixels.sizeInBytes()) + m_putRows.capacity();
    for (const SentRect& sent : m_sent) {
        bytes += sent.rows.capacity();
    }
    return bytes;
}

WindowPixelBuffer::SentRect WindowPixelBuffer::gather(const QRect& rect) const {
    SentRect sent{rect, std::vector<std::uint8_t>(static_cast<std::size_t>(rect.width()) * 4 *
                                                  static_cast<std::size_t>(rect.height()))};
    copyRows(rect, sent.rows.data());
    return sent;
}

void WindowPixelBuffer::copyRows(const QRect& area, std::uint8_t* into) const {
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 4;
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(into + rowBytes * static_cast<std::size_t>(row),
                    m_pixels.constScanLine(area.top() + row) + static_cast<std::size_t>(area.left()) * 4, rowBytes);
    }
}

QRect WindowPixelBuffer::changedWithin(const SentRect& last, const SentRect& next) {
    const QRect& rect = next.rect;
    const auto width = static_cast<std::size_t>(rect.width());
    int top = rect.height();
    int bottom = -1;
    auto left = width;
    std::size_t right = 0;
    for (int row = 0; row < rect.height(); ++row) {
        const std::size_t start = width * 4 * static_cast<std::size_t>(row);
        const std::uint8_t* was = last.rows.data() + start;
        const std::uint8_t* now = next.rows.data() + start;
        if (std::memcmp(was, now, width * 4) == 0) {
            continue;
        }
        top = std::min(top, row);
        bottom = row;
        std::size_t first = 0;
        while (std::memcmp(was + first * 4, now + first * 4, 4) == 0) {
            ++first;
        }
        std::size_t end = width;
        while (std::memcmp(was + (end - 1) * 4, now + (end - 1) * 4, 4) == 0) {
            --end;
        }
        left = std::min(left, first);
        right = std::max(right, end);
    }
    if (bottom < 0) {
        return {};
    }
    return {rect.left() + static_cast<int>(left), rect.top() + top, static_cast<int>(right - left), bottom - top + 1};
}

void WindowPixelBuffer::send(const QRect& area) {
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 4;
    m_putRows.resize(rowBytes * static_cast<std::size_t>(area.height()));
    copyRows(area, m_putRows.data());
    const std::size_t requestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(m_connection)) * 4;
    const int rowsPerRequest = static_cast<int>(
        std::max<std::size_t>(1, (requestBytes - putHeaderBytes) / std::max<std::size_t>(rowBytes, 1)));
    for (int first = 0; first < area.height(); first += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, area.height() - first);
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_windowId, m_context,
                      static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(area.left()), static_cast<std::int16_t>(area.top() + first), 0, m_depth,
                      static_cast<std::uint32_t>(bytes), m_putRows.data() + rowBytes * static_cast<std::size_t>(first));
    }
}

} // namespace platform::ui
