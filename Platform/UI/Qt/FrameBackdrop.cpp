#include "Platform/UI/Qt/FrameBackdrop.hpp"

#include <QPainter>

namespace platform::ui {

void FrameBackdrop::draw(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& paint) {
    if (m_pixels.isNull() || !(key == m_key)) {
        if (m_pixels.size() != key.window || m_pixels.format() != key.format) {
            m_pixels = QImage(key.window, key.format);
        }
        QPainter backdrop(&m_pixels);
        backdrop.setClipRect(key.area);
        paint(backdrop);
        m_key = key;
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(key.area.topLeft(), m_pixels, key.area);
    painter.restore();
}

} // namespace platform::ui
