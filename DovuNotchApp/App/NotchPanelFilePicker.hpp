#pragma once

#include "DovuNotchApp/ViewModel/NotchViewModelServices.hpp"
#include "Platform/UI/Presentation/FileOpenPanel.hpp"

namespace notch {

// The shelf's "Add to Shelf" chooser on the desktop's file-open panel: files and folders,
// several at once, handed back as file URLs.
class NotchPanelFilePicker final : public NotchFilePicker {
public:
    // `panel` must outlive the picker.
    explicit NotchPanelFilePicker(platform::ui::FileOpenPanel& panel) : m_panel(panel) {}

    void pickFilesAndFolders(const std::string& prompt, std::function<void(std::vector<std::string>)> done) override;

private:
    platform::ui::FileOpenPanel& m_panel;
};

} // namespace notch
