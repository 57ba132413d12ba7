#include "DovuNotchApp/Views/Studio/NotchStudioWindowContent.hpp"

#include "DovuNotchApp/ViewModel/NotchViewModel.hpp"
#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"
#include "Platform/Core/Desktop/Clipboard.hpp"
#include "Platform/Core/Time/Scheduler.hpp"
#include "ViruVor/UI/VersionAndLogs/DovuVersionAndLogsView.hpp"

#include <algorithm>

namespace notch {

NotchStudioWindowContent::NotchStudioWindowContent(NotchViewModel& viewModel, Services services)
    : m_viewModel(viewModel), m_services(std::move(services)),
      m_coalescer(m_services.scheduler, [&viewModel](const NotchSettingsDragCoalescer::Mutation& mutation) {
          viewModel.updateSettings(mutation);
      }) {
    NotchViewModel* const target = &m_viewModel;
    NotchSettingsDragCoalescer* const coalescer = &m_coalescer;
    platform::Clipboard* const clipboard = m_services.clipboard;
    auto actions = std::make_shared<NotchStudioActions>();
    actions->toggleIsland = [target] { target->toggleIsland(); };
    actions->expandIsland = [target] {
        target->applyStateEvent(NotchStateMachine::Event::expand(false));
        target->triggerImmediateActiveTabRefresh();
    };
    actions->selectLanguage = [target](dovu::DovuLanguage language) { target->setLanguage(language); };
    actions->updateSettings = [target](const std::function<void(NotchSettings&)>& change) {
        target->updateSettings(change);
    };
    actions->setExpandedWidth = [coalescer](double width) {
        coalescer->submit("expandedWidth", [width](NotchSettings& settings) { settings.expandedWidth = width; });
    };
    actions->setHoverDelayMs = [coalescer](std::int64_t delay) {
        coalescer->submit("hoverDelayMs", [delay](NotchSettings& settings) { settings.hoverDelayMs = delay; });
    };
    actions->refreshDisplayGeometry = [target] { target->refreshDisplayGeometry(); };
    actions->copyText = [clipboard](const std::string& text) {
        if (clipboard) {
            clipboard->setText(text);
        }
    };
    actions->togglePinnedEcosystemApp = [target](dovu::DovuSuiteApp app) { target->togglePinnedEcosystemApp(app); };
    actions->rescanInstalledApps = [target] { target->rescanInstalledApps(); };
    actions->launchDiscoveredApp = [target](const DiscoveredDovuApp& app) { target->launchDiscoveredApp(app); };
    actions->pruneShelfNow = [target] { target->pruneShelfNow(); };
    actions->clearShelf = [target] { target->clearShelf(); };
    actions->requestCalendarAccess = [target] { target->requestCalendarAccess(); };
    actions->addCalendarSources = [target] { target->pickCalendarSources(); };
    actions->removeCalendarSource = [target](const std::filesystem::path& source) {
        target->removeCalendarSource(source);
    };
    // The calendar files are chosen in this very window: there is no other place to open.
    actions->openURL = m_services.openURL;
    m_actions = std::move(actions);
}

NotchStudioModel NotchStudioWindowContent::model() const {
    NotchStudioModel model;
    model.settings = m_coalescer.preview(m_viewModel.settings());
    model.language = m_viewModel.language();
    model.geometry = m_viewModel.geometry();
    model.visualState = m_viewModel.visualState();
    model.installedSuiteApps = m_viewModel.installedSuiteApps();
    model.discoveredDovuApps = m_viewModel.discoveredDovuApps();
    model.shelfItemCount = m_viewModel.shelfItems().size();
    model.calendarPermission = m_viewModel.calendarPermission();
    model.calendarSources = m_viewModel.connectedCalendars();
    model.calendarServerState = m_viewModel.calendarServerState();
    model.calendarServerProblem = m_viewModel.calendarServerProblem();
    if (m_services.version) {
        model.version = m_services.version();
    }
    if (m_services.hotKeyRoute) {
        model.hotKeyRoute = m_services.hotKeyRoute();
    }
    if (m_services.fullScreenSource) {
        model.fullScreenSource = m_services.fullScreenSource();
    }
    NotchViewModel* const target = &m_viewModel;
    model.appIcon = [target](const DiscoveredDovuApp& app) { return target->appIcon(app); };
    model.isSuiteAppRunning = [target](dovu::DovuSuiteApp app) {
        const auto& apps = target->discoveredDovuApps();
        return std::any_of(apps.begin(), apps.end(), [app](const DiscoveredDovuApp& found) {
            return found.isRunning && found.name == app.rawValue();
        });
    };
    if (m_services.logger) {
        dovu::DovuVersionAndLogsView viewer{.appName = "DovuNotch",
                                            .version = model.version,
                                            .logger = m_services.logger,
                                            .palette = model.palette,
                                            .language = model.language,
                                            .clipboard = m_services.clipboard,
                                            .revealer = m_services.revealer};
        if (m_services.openURL) {
            viewer.openURL = m_services.openURL;
        }
        model.versionAndLogs = [viewer] { return viewer.body(); };
    }
    model.actions = m_actions;
    return model;
}

platform::ui::View NotchStudioWindowContent::body() {
    return NotchPreferencesStudioView{model(), m_uiState}
        .body()
        .observing(m_viewModel.changed())
        .observing(m_uiState->changed())
        .observing(m_coalescer.changed());
}

} // namespace notch
