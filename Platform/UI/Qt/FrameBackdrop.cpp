#include "Platform/UI/Qt/FrameBackdrop.hpp"

#include <QPainter>

namespace platform::ui {

void FrameBackdrop::draw(QPainter& painter, const Key& key, const QRect& area, const Paint& paint) {
    if (m_pixels.isNull() || !(key == m_key)) {
        if (m_pixels.size() != key.window || m_pixels.format() != key.format) {
            m_pixels = QImage(key.window, key.format);
        }
        m_key = key;
        m_kept = QRegion();
    }
    if (const QRegion missing = QRegion(area) - m_kept; !missing.isEmpty()) {
        QPainter backdrop(&m_pixels);
        backdrop.setClipRegion(missing);
        paint(backdrop, missing.boundingRect());
        m_kept += missing;
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), m_pixels, area);
    painter.restore();
}

void FrameBackdrop::release() {
    m_pixels = QImage();
    m_kept = QRegion();
}

} // namespace platform::ui
