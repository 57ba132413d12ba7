#include "DovuNotchApp/App/NotchViewModelAdapters.hpp"

#include "Platform/Core/Files/FileUrl.hpp"

namespace notch {

void NotchViewModelOverlayModel::addShelfFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> urls;
    urls.reserve(files.size());
    for (const auto& file : files) {
        urls.push_back(platform::FileUrl::fromPath(file));
    }
    m_viewModel.addShelfURLs(urls);
}

std::optional<bool> NotchViewModelMenuBarModel::mediaIsPlaying() const {
    if (const auto& track = m_viewModel.mediaTrack()) {
        return track->isPlaying;
    }
    return std::nullopt;
}

void NotchViewModelMenuBarModel::openTab(NotchTab tab) {
    // The tab command selects the tab, opens the island unpinned and refreshes the tab.
    m_viewModel.handleURLCommand(NotchURLCommand::tab(tab));
}

void NotchViewModelMenuBarModel::setEnabled(bool enabled) {
    m_viewModel.updateSettings([enabled](NotchSettings& settings) { settings.enabled = enabled; });
}

} // namespace notch
