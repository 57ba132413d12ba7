#include "DovuNotchApp/Views/Island/NotchIslandModelBinding.hpp"

#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"
#include "DovuNotchApp/Views/Island/NotchIslandView.hpp"

namespace notch {

NotchIslandModel islandModel(NotchViewModel& viewModel, std::function<platform::ui::View(NotchTab)> tabContent) {
    NotchIslandModel model;
    model.visualState = viewModel.visualState();
    model.geometry = viewModel.geometry();
    model.settings = viewModel.settings();
    model.activeTab = viewModel.activeTab();
    model.language = viewModel.language();
    model.isPinnedOpen = viewModel.isPinnedOpen();
    model.isSearchActive = viewModel.isSearchActive();
    model.searchQuery = viewModel.searchQuery();
    model.suiteCards = viewModel.suiteCards();
    model.discoveredDovuApps = viewModel.discoveredDovuApps();
    model.mediaTrack = viewModel.mediaTrack();
    model.isDovuMixerInstalled = viewModel.isDovuMixerInstalled();
    model.activeAudioApps = viewModel.activeAudioApps();
    model.shelfItems = viewModel.shelfItems();
    model.nextImminentMeeting = viewModel.nextImminentMeeting();
    model.now = viewModel.now();
    model.primaryPeekHeadline = viewModel.primaryPeekHeadline();
    model.toastMessage = viewModel.toastMessage();
    model.toastIsError = viewModel.toastIsError();
    model.tabContent = std::move(tabContent);
    model.appIcon = [&viewModel](const DiscoveredDovuApp& app) { return viewModel.appIcon(app); };

    NotchViewModel* const target = &viewModel;
    auto actions = std::make_shared<NotchIslandActions>();
    actions->toggleIsland = [target] { target->toggleIsland(); };
    actions->selectTab = [target](NotchTab tab) { target->selectTab(tab); };
    actions->toggleSearch = [target] { target->toggleSearch(); };
    actions->applyStateEvent = [target](NotchStateMachine::Event event) { target->applyStateEvent(event); };
    actions->openPreferences = [target] { target->requestPreferences(); };
    actions->toggleMuteAudioApp = [target](const NotchActiveAudioApp& app) { target->toggleMuteAudioApp(app); };
    actions->muteAllActiveAudioApps = [target] { target->muteAllActiveAudioApps(); };
    actions->unmuteAllAudioApps = [target] { target->unmuteAllAudioApps(); };
    actions->launchDiscoveredApp = [target](const DiscoveredDovuApp& app) { target->launchDiscoveredApp(app); };
    actions->launchTopSearchResult = [target] { target->launchTopSearchResult(); };
    actions->setSearchQuery = [target](std::string query) { target->setSearchQuery(std::move(query)); };
    actions->endSearch = [target] { target->endSearch(); };
    model.actions = std::move(actions);
    return model;
}

platform::ui::View islandRootView(NotchViewModel& viewModel,
                                  const std::function<platform::ui::View(NotchTab)>& tabContent) {
    const NotchIslandModel model = islandModel(viewModel, tabContent);
    return NotchIslandView{model}.body();
}

} // namespace notch
