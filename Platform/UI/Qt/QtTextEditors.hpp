#pragma once

#include <cstdint>
#include <map>
#include <memory>

class QWidget;

namespace platform::ui {

class LayoutTree;

// The real Qt editing widgets over a hosting surface: one per editing control of the current
// tree, kept by the control's identity across rebuilds, placed at its laid-out frame.
class QtTextEditors {
public:
    explicit QtTextEditors(QWidget& surface);
    ~QtTextEditors();
    QtTextEditors(const QtTextEditors&) = delete;
    QtTextEditors& operator=(const QtTextEditors&) = delete;

    // The tree was rebuilt: from now on it reflects the edits reported before.
    void treeRebuilt();
    // Makes, updates, places and removes widgets to match the tree's editing controls.
    void sync(const LayoutTree& tree);

private:
    struct Editor;
    QWidget& m_surface;
    std::map<std::uint64_t, std::unique_ptr<Editor>> m_editors;
};

} // namespace platform::ui
