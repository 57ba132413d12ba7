#pragma once

#include "Platform/UI/Presentation/FileOpenPanel.hpp"

namespace platform::ui {

class HostingWindow;

// The file-open panel as a Qt file dialog, modal to `parent` and opened without a nested
// event loop. A request for files and folders uses Qt's own dialog, where Open chooses a
// selected folder and a double click opens it.
class QtFileOpenPanel final : public FileOpenPanel {
public:
    explicit QtFileOpenPanel(const HostingWindow* parent = nullptr) : m_parent(parent) {}
    void open(FileOpenRequest request, Completion completion) override;

private:
    const HostingWindow* m_parent;
};

} // namespace platform::ui
