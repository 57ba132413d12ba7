#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace notch {

// The overlay panel's content as its controller sees it: pointer crossings of its edges and
// file drags. The window reports drags that carry local files only, so every drag that
// reaches draggingEntered is acceptable.
class NotchInteractiveContainerView {
public:
    using Files = std::vector<std::filesystem::path>;

    // The pointer came onto the panel's window or left it.
    std::function<void(bool entered)> onPointerCrossedEdge;
    std::function<void()> onDragEntered;
    // The drag left, ended without a drop, or dropped nothing usable; may come more than once
    // for one drag.
    std::function<void()> onDragExited;
    std::function<void(const Files&)> onFilesDropped;

    void pointerCrossedEdge(bool entered);
    void draggingEntered();
    void draggingExited();
    // Answers whether files were taken.
    bool performDragOperation(const Files& files);
    // The end of a drag, dropped or not.
    void draggingEnded();

    bool didCompleteDrop() const { return m_didCompleteDrop; }

private:
    bool m_didCompleteDrop = false;
};

} // namespace notch
