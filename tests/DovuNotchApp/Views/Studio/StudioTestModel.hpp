#pragma once

#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"
#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <memory>
#include <string>
#include <vector>

namespace notch::test {

inline const platform::ui::test::FakeTextSystem studioFakeText;
inline constexpr platform::Size studioSize{920, 640};

// Every operation the studio ran, one line each ("setExpandedWidth 460", "expandIsland"), and
// the settings as the changes left them.
struct StudioActionLog {
    std::vector<std::string> calls;
    NotchSettings settings;
};

inline std::shared_ptr<const NotchStudioActions> recordingActions(const std::shared_ptr<StudioActionLog>& log,
                                                                  bool canOpenCalendarSettings = false) {
    auto actions = std::make_shared<NotchStudioActions>();
    auto record = [log](std::string call) { return [log, call] { log->calls.push_back(call); }; };
    actions->toggleIsland = record("toggleIsland");
    actions->expandIsland = record("expandIsland");
    actions->selectLanguage = [log](dovu::DovuLanguage language) {
        log->calls.push_back("language " + std::string(language.rawValue()));
    };
    actions->updateSettings = [log](const std::function<void(NotchSettings&)>& change) {
        change(log->settings);
        log->calls.push_back("updateSettings");
    };
    actions->setExpandedWidth = [log](double width) {
        log->calls.push_back("setExpandedWidth " + std::to_string(static_cast<int>(width)));
    };
    actions->setHoverDelayMs = [log](std::int64_t delay) {
        log->calls.push_back("setHoverDelayMs " + std::to_string(delay));
    };
    actions->refreshDisplayGeometry = record("refreshDisplayGeometry");
    actions->copyText = [log](const std::string& text) { log->calls.push_back("copy " + text); };
    actions->togglePinnedEcosystemApp = [log](dovu::DovuSuiteApp app) {
        log->calls.push_back("togglePinned " + std::string(app.rawValue()));
    };
    actions->rescanInstalledApps = record("rescan");
    actions->launchDiscoveredApp = [log](const DiscoveredDovuApp& app) { log->calls.push_back("launch " + app.name); };
    actions->pruneShelfNow = record("pruneShelfNow");
    actions->clearShelf = record("clearShelf");
    actions->requestCalendarAccess = record("requestCalendarAccess");
    if (canOpenCalendarSettings) {
        actions->openCalendarSettings = record("openCalendarSettings");
    }
    actions->openURL = [log](const std::string& url) { log->calls.push_back("open " + url); };
    return actions;
}

inline NotchDisplayGeometry notchedGeometry(const NotchSettings& settings = {}) {
    const platform::Rect screen{0, 0, 1512, 982};
    return NotchGeometryCalculator::calculate(
        NotchScreenInput(screen, screen, platform::Rect{0, 0, 656, 32}, platform::Rect{856, 0, 656, 32}, 32), settings);
}

inline DiscoveredDovuApp discoveredApp(std::string name, bool running = false) {
    DiscoveredDovuApp app;
    app.id = "/opt/" + name + ".app";
    app.name = name;
    app.shortName = name;
    app.appURL = app.id;
    app.isRunning = running;
    return app;
}

inline NotchStudioModel studioModel(const std::shared_ptr<StudioActionLog>& log = std::make_shared<StudioActionLog>()) {
    NotchStudioModel model;
    model.geometry = notchedGeometry();
    model.actions = recordingActions(log);
    return model;
}

inline platform::ui::LayoutTree laidOutStudio(const NotchStudioModel& model, NotchStudioSection section,
                                              platform::Size size = studioSize) {
    auto state = std::make_shared<NotchStudioUIState>();
    state->setSelectedSection(section);
    return platform::ui::layout(NotchPreferencesStudioView{model, state}.body(), size, studioFakeText);
}

} // namespace notch::test
