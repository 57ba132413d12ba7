#include "DovuNotchApp/Controllers/NotchInteractiveContainerView.hpp"

namespace notch {

namespace {

void call(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

} // namespace

void NotchInteractiveContainerView::pointerCrossedEdge(bool entered) {
    if (onPointerCrossedEdge) {
        onPointerCrossedEdge(entered);
    }
}

void NotchInteractiveContainerView::draggingEntered() {
    m_didCompleteDrop = false;
    call(onDragEntered);
}

void NotchInteractiveContainerView::draggingExited() {
    call(onDragExited);
}

bool NotchInteractiveContainerView::performDragOperation(const Files& files) {
    if (files.empty()) {
        call(onDragExited);
        return false;
    }
    m_didCompleteDrop = true;
    if (onFilesDropped) {
        onFilesDropped(files);
    }
    return true;
}

void NotchInteractiveContainerView::draggingEnded() {
    if (!m_didCompleteDrop) {
        call(onDragExited);
    }
    m_didCompleteDrop = false;
}

} // namespace notch
