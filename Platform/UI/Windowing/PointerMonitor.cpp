#include "Platform/UI/Windowing/PointerMonitor.hpp"

namespace platform::ui {

void PointerTracker::take(const PointerSample& sample) {
    const std::optional<PointerSample> last = m_last;
    m_last = sample;
    if (!last) {
        return;
    }
    if (sample.location != last->location && onMoved) {
        onMoved(sample.location);
    }
    const bool pressed = (sample.leftDown && !last->leftDown) || (sample.rightDown && !last->rightDown);
    if (pressed && onButtonPressed) {
        onButtonPressed(sample.location);
    }
}

} // namespace platform::ui
