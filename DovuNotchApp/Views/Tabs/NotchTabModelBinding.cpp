#include "DovuNotchApp/Views/Tabs/NotchTabModelBinding.hpp"

#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"
#include "DovuNotchApp/Views/Tabs/NotchCalendarMirrorTabView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchMediaTabView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchShelfTabView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchSuiteTabView.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/System/DovuURLOpener.hpp"

#include <thread>

namespace notch {

namespace {

std::shared_ptr<const NotchTabActions> boundActions(NotchViewModel& vm, const NotchTabHost& host) {
    auto actions = std::make_shared<NotchTabActions>();
    NotchViewModel* model = &vm;
    actions->performMediaAction = [model](NotchMediaAction action) { model->performMediaAction(action); };
    actions->refreshMedia = [model] { model->refreshMedia(); };
    actions->setDovuMusicVolume = [model](double volume) { model->setDovuMusicVolume(volume); };
    actions->toggleMuteAudioApp = [model](const NotchActiveAudioApp& app) { model->toggleMuteAudioApp(app); };
    actions->muteAllActiveAudioApps = [model] { model->muteAllActiveAudioApps(); };
    actions->unmuteAllAudioApps = [model] { model->unmuteAllAudioApps(); };
    actions->launchSuiteApp = [model](dovu::DovuSuiteApp app) { model->launchSuiteApp(app); };
    actions->pickFilesForShelf = [model] { model->pickFilesForShelf(); };
    actions->copyAllShelfItems = [model] { model->copyAllShelfItems(); };
    actions->createShelfZipArchive = [model] { model->createShelfZipArchive(); };
    actions->clearShelf = [model] { model->clearShelf(); };
    actions->copyShelfItem = [model](const NotchShelfItem& item) { model->copyShelfItem(item); };
    actions->revealShelfItem = [model](const NotchShelfItem& item) { model->revealShelfItem(item); };
    actions->removeShelfItem = [model](const NotchShelfItem& item) { model->removeShelfItem(item); };
    actions->triggerSuiteCardAction = [model](const NotchSuiteCard& card) { model->triggerSuiteCardAction(card); };
    actions->sendDovuMusicCommand = [model](dovu::DovuSuiteCommandKind kind) { model->sendDovuMusicCommand(kind); };
    actions->openSearch = [model] { model->openSearch(); };
    actions->launchDiscoveredApp = [model](const DiscoveredDovuApp& app) { model->launchDiscoveredApp(app); };
    actions->dragShelfItemOut = host.dragShelfItemOut;
    actions->refreshCalendar = [model] { model->refreshCalendarIfAuthorized(true); };
    actions->openMeetingLink = [model, open = host.openURL](const std::string& link) {
        if (!NotchCalendarMirrorTabView::isJoinableLink(link)) {
            return;
        }
        if (open) {
            open(link);
        }
        model->applyStateEvent(NotchStateMachine::Event::collapse());
    };
    actions->requestCalendarAccess = [model] { model->requestCalendarAccess(); };
    actions->openCalendarPrivacySettings = [model] { model->openCalendarPrivacySettings(); };
    actions->toggleMirrorPreview = [model] { model->toggleMirrorPreview(); };
    actions->stopMirrorPreview = [model] { model->stopMirrorPreview(); };
    actions->openCameraPrivacySettings = [model] { model->cameraMirror().openCameraPrivacySettings(); };
    return actions;
}

} // namespace

std::function<void(const std::string&)> NotchTabHost::desktopURLOpener() {
    return [](const std::string& link) {
        // The opener waits for xdg-open; the island must not.
        std::thread([link] { (void)dovu::DovuURLOpener::open(link); }).detach();
    };
}

NotchTabModel tabModel(NotchViewModel& vm, const NotchTabHost& host) {
    NotchTabModel model;
    model.settings = vm.settings();
    model.language = vm.language();
    model.isWide = vm.geometry().expandedRect.width >= 430;
    model.isNotchDisplay = vm.geometry().displayMode == NotchDisplayMode::hardwareNotch;
    model.mediaTrack = vm.mediaTrack();
    model.clock = [] { return std::chrono::system_clock::now(); };
    model.isDovuMixerInstalled = vm.isDovuMixerInstalled();
    model.activeAudioApps = vm.activeAudioApps();
    model.shelfItems = vm.shelfItems();
    model.isArchivingShelf = vm.isArchivingShelf();
    model.suiteCards = vm.suiteCards();
    model.discoveredDovuApps = vm.discoveredDovuApps();
    model.calendarEvents = vm.calendarEvents();
    model.calendarPermission = vm.calendarPermission();
    model.calendarServerState = vm.calendarServerState();
    model.calendarServerProblem = vm.calendarServerProblem();
    model.now = vm.now();
    model.isMirrorPreviewActive = vm.isMirrorPreviewActive();
    model.cameraState = vm.cameraMirror().cameraState();
    NotchViewModel* viewModel = &vm;
    model.audioAppIcon = [viewModel](const NotchActiveAudioApp& app) { return viewModel->audioAppIcon(app); };
    model.appIcon = [viewModel](const DiscoveredDovuApp& app) { return viewModel->appIcon(app); };
    model.fileIcon = [viewModel](const NotchShelfItem& item) { return viewModel->shelfItemIcon(item); };
    model.cameraPreview = host.cameraPreview;
    model.actions = boundActions(vm, host);
    return model;
}

platform::ui::View tabContentView(NotchViewModel& vm, NotchTab tab, const NotchTabHost& host) {
    switch (tab) {
    case NotchTab::media:
        return NotchMediaTabView{tabModel(vm, host)}.body();
    case NotchTab::shelf:
        return NotchShelfTabView{tabModel(vm, host)}.body();
    case NotchTab::suite:
        return NotchSuiteTabView{tabModel(vm, host)}.body();
    case NotchTab::mirrorCalendar:
        return NotchCalendarMirrorTabView{tabModel(vm, host)}.body();
    }
    return platform::ui::Group({});
}

} // namespace notch
